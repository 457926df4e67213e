// A task's invalid inputs; see invalid_inputs.h.
#include "invalid_inputs.h"

#include <algorithm>
#include <filesystem>

#include "process.h"

namespace runner {

std::vector<invalid_input> invalid_inputs(const task_manifest& task) {
  const std::filesystem::path dir = task.path.parent_path() / "invalid";
  std::vector<invalid_input> inputs;
  if (!std::filesystem::is_directory(dir)) return inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Other files and subfolders' contents are passed over; a file named just ".in" has no
    // extension for std::filesystem and is skipped too.
    if (entry.path().extension() == ".in") {
      inputs.push_back({entry.path().filename().string(), slurp(entry.path())});
    }
  }
  // directory_iterator gives entries in no specified order, so sorting makes runs repeatable.
  std::sort(inputs.begin(), inputs.end(),
            [](const invalid_input& a, const invalid_input& b) { return a.name < b.name; });
  return inputs;
}

}  // namespace runner
