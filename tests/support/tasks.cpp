// The task folders of the suites; see tasks.h.
#include "support/tasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/process.h"

std::vector<std::filesystem::path> every_task_folder() {
  std::vector<std::filesystem::path> all;
  for (const char* top : {TASKS_DIR, FIXTURE_TASKS_DIR}) {
    std::vector<std::filesystem::path> folders;
    for (const auto& e : std::filesystem::directory_iterator(top)) {
      if (std::filesystem::is_regular_file(e.path() / "task.txt")) folders.push_back(e.path());
    }
    // Directory iteration has no set order; sorting each top folder's list before appending it
    // keeps the problem set's tasks ahead of the fixtures.
    std::sort(folders.begin(), folders.end());
    all.insert(all.end(), folders.begin(), folders.end());
  }
  return all;
}

std::string test_text(const std::vector<std::string>& command, const std::filesystem::path& file) {
  // A file wins over the command, which may then be empty; without a file, an empty command makes
  // at(0) throw.
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The words {"sequence_gen", "-n", "5", "1"} run bin's sequence_gen with -n 5 1. A failed exit
  // is recorded, yet its output is still returned.
  const run_result r = run_program(program_path(command.at(0)), {command.begin() + 1, command.end()});
  EXPECT_EQ(r.exit_code, 0) << testing::PrintToString(command) << r.err;
  return r.out;
}
