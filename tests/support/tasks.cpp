// The task folders of the suites; see tasks.h.
#include "support/tasks.h"

#include <algorithm>

std::vector<std::filesystem::path> every_task_folder() {
  std::vector<std::filesystem::path> all;
  for (const char* top : {TASKS_DIR, FIXTURE_TASKS_DIR}) {
    std::vector<std::filesystem::path> folders;
    for (const auto& e : std::filesystem::directory_iterator(top)) {
      if (std::filesystem::is_regular_file(e.path() / "task.txt")) folders.push_back(e.path());
    }
    std::sort(folders.begin(), folders.end());
    all.insert(all.end(), folders.begin(), folders.end());
  }
  return all;
}
