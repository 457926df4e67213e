// Judge packages: one task exported in the problem package layout that
// ICPC-style contest judges import (its legacy version), so that the task
// can be judged anywhere without this repository.
//
//   DIR/<name>/                    name: the task's name without '_' (regionsplit)
//     problem.yaml                 source, license, validation, validator_flags, limits
//     .timelimit                   the manifest's time limit, seconds
//     problem_statement/problem.en.tex, problem.pdf, problem.html
//                                  tasks/<task>/statement.tex, and rendered with the
//                                  samples after it (statement.h)
//     data/sample/NN.in, NN.ans    the manifest's `sample` tests; an interactive
//                                  task's also NN.interaction, the k-th sample's
//                                  dialogue from tasks/<task>/sample<k>.interaction
//     data/secret/NN.in, NN.ans    every other test; NN is the test's number in the
//                                  manifest, as the runner's reports name it
//     input_validators/<task>_validator/
//     output_validators/<checker or judge>/   for custom and interactive validation
//     submissions/<verdict>/<program>/        every program and wrong solution of
//                                  the manifest, under the verdict a judge gives it
//
// Each program folder holds the program's own sources and the closure of
// their quoted includes, flat: an include is looked up beside the including
// file, then in the program's include folders, and a header's sibling .cpp
// (x.h beside x.cpp) comes with it. Where those are is what the build wrote
// to bin/sources/<program>.txt (record_sources in CMakeLists.txt). The stack
// set-up is not a source of any program, so no package holds it: a judge
// gives its programs their stack. Every folder builds alone with
// `g++ -O2 -std=gnu++20 -static *.cpp`.
//
// The bytes depend only on the task folder, the tests and the sources: the
// same command writes the same package. Linear in the size of the tests and
// sources. Tested by tests/package_test.cpp, which builds and judges the
// packages as a judge does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "check.h"
#include "manifest.h"

namespace runner {

// "region_split" -> "regionsplit": lower-case letters and digits only.
std::string package_name(const std::string& task);

// The folder of submissions/ where program `p` belongs: the verdict a judge
// that stops at the first failing test (samples first, then the others, in
// manifest order) gives it. A wrong solution's is its `wrong` verdict; a
// program's, that of the first test where its manifest expects other than
// OK, a test it skips counting as a time-out. WA and PE are wrong_answer,
// TL time_limit_exceeded, RE and ML run_time_error.
std::string submission_folder(const task_manifest& task, std::size_t p);

// The files that build `program` alone, read from bin/sources/<program>.txt
// and closed over quoted includes as above, in a fixed order. Throws
// std::runtime_error for an include that is nowhere to be found or two files
// of one name.
std::vector<std::filesystem::path> program_sources(const std::filesystem::path& bin,
                                                   const std::string& program);

// Writes the package of `task` to dir/package_name(task.name), replacing a
// package written there before. `tests` are the task's tests in manifest
// order, as make_tests left them. Throws std::runtime_error when a file
// cannot be written, or when that folder exists and is not a package.
void write_package(const task_manifest& task, const check& c, const std::vector<test_case>& tests,
                   const std::filesystem::path& bin, const std::filesystem::path& dir);

}  // namespace runner
