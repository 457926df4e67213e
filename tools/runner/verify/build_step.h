// The build step before a run: the executables a run is about to start,
// brought up to date by the build that made the bin folder, so that no run
// judges a binary older than its source.
//
// The build folder is the bin folder's parent when it holds CMakeCache.txt;
// the step is one `cmake --build DIR --target T...` with the cmake that
// configured it, its output kept out of sight and only its first error
// told. Without the step (--no-build, or a bin folder in no build folder),
// stale_warnings says which binaries are older than their sources: the
// files that bin/sources/NAME.txt names and, as a package joins them
// (joined_source.h), every header they include in quotes and the units
// beside those headers. Executables without such a file (the generators'
// test cache follows their binaries anyway) are not looked at.
//
// The build's cost is CMake's own check of the targets named (make's or
// Ninja's dependency scan); the stale check reads each named binary's
// sources once. Tested by tests/build_step_test.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The build folder of the bin folder `bin`, or nullopt.
std::optional<std::filesystem::path> build_folder(const std::filesystem::path& bin);

// `cmake --build dir --target TARGET... --parallel jobs`. Throws
// std::runtime_error with the build's first error (first_error) when it
// fails, and when every run is stopped (proc::stop_all_runs: SIGINT), which
// stops the build too.
void build(const std::filesystem::path& dir, const std::vector<std::string>& targets, int jobs);

// Runs CMake's configure of `dir` again, its output kept out of sight, so
// that the build's files (bin/targets.txt) follow its CMakeLists.txt and
// manifests; false when it fails (a manifest names what no target builds:
// the runner's own message says where).
bool configure(const std::filesystem::path& dir);

// What a failed build's output says first: the first compiler or linker
// error line ("FILE:LINE:COL: error: ...") with the target it stopped in,
// else CMake's first error (a failed configure), else its last line.
std::string first_error(const std::string& output);

// "NAME (PATH) is older than its source FILE" for each of `names` whose
// binary in `bin` is older than one of its sources.
std::vector<std::string> stale_warnings(const std::filesystem::path& bin, const std::vector<std::string>& names);

}  // namespace runner
