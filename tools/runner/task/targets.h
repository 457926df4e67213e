// What the build can make, as the runner sees it: bin/targets.txt, written
// by CMake (write_targets in CMakeLists.txt), one line per executable, its
// name, then its kinds (`program`, `generator`, `tool`, or none):
//
//   mex_scan program
//   pathtree_maker program generator
//   region_check tool
//   runner
//   mex_scan_executables task
//
// where a `task` line is no executable but the target of everything a
// task's manifest names and its validator, which builds them as one goal.
//
// and the manifest faults it finds: a program, wrong solution, generator or
// judge that no target builds, each named with its manifest line and the
// nearest name of its kind (nearest.h), before anything is built or run.
//
// Linear in the file and the manifest. Tested by tests/runner_test.cpp (the
// faulty names' table) and tests/build_step_test.cpp.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "task/manifest.h"

namespace runner {

struct build_targets {
  std::set<std::string> all;                             // every executable
  std::vector<std::string> programs, generators, tools;  // by kind, in name order
  std::set<std::string> task_targets;                    // the `task` lines' names
  std::filesystem::path bin;
  bool listed = false;  // false: no targets file; `all` is the bin folder's files, each of every kind
};

// The targets of the bin folder `bin`: its targets.txt, or, where it has
// none (a copy of a bin folder), its regular files. Throws
// std::runtime_error when the file cannot be read.
build_targets read_targets(const std::filesystem::path& bin);

// One "PATH:LINE: NAME: no target builds it; did you mean X? (the KINDs
// are ...)" for each executable that a line of `m` names and no target of
// `t` makes, at the first line that names it: programs for `program` and
// `wrong` lines, generators for `test` and `stress` lines, task tools for
// the judge. The nearest name is of its kind; the programs listed are those
// whose sources lie in a folder named as the task (bin/sources/NAME.txt:
// <task>/ and tasks/<task>/), or all of them when none does.
std::vector<std::string> unbuilt_names(const task_manifest& m, const build_targets& t);

}  // namespace runner
