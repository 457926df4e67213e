// Judge packages: one task exported in the problem package layout that
// ICPC-style contest judges import, so that the task can be judged anywhere
// without this repository, as a folder and as a zip. Two versions of the
// layout share every file but those below: the legacy one, and the current
// one, 2025-09 (after the legacy layout).
//
//   DIR/<name>/                    name: the task's name without '_' (regionsplit)
//     problem.yaml                 name (the statement's \problemname), source,
//                                  license, rights_owner, validation,
//                                  validator_flags (check.h:
//                                  output_validator_args), limits: memory and output
//                                  (MiB), time_multiplier, time_safety_margin
//                                  (from the recorded window, time_window.h)
//     .timelimit                   the manifest's time limit, seconds
//     problem_statement/problem.en.tex, problem.pdf, problem.html
//                                  tasks/<task>/statement.tex, and rendered with the
//                                  samples after it (statement.h)
//     data/sample/NN.in, NN.ans    the manifest's `sample` tests; an interactive
//                                  task's also NN.interaction, the k-th sample's
//                                  dialogue from tasks/<task>/sample<k>.interaction,
//                                  and its .ans files empty: its judge reads none
//     data/secret/NN.in, NN.ans    every other test; NN is the test's number in the
//                                  manifest, as the runner's reports name it
//     input_validators/<task>_validator/<task>_validator.cpp
//     output_validators/<checker or judge>/<same>.cpp  for custom and interactive validation
//     submissions/<verdict>/<program>.cpp      every program and wrong solution of
//                                  the manifest, under the verdict a judge gives it
//   DIR/<name>.zip                 the same files, at the zip's root (zip.h)
//
// 2025-09 differs thus:
//     problem.yaml                 problem_format_version, type (pass-fail or
//                                  interactive, no validation), name, uuid
//                                  (package_uuid), source, license,
//                                  rights_owner, limits: time_limit,
//                                  time_resolution (when the manifest has one),
//                                  memory, output, time_multipliers: the
//                                  manifest's ac_to_time_limit and
//                                  time_limit_to_tle; no .timelimit
//     statement/problem.en.tex, problem.en.pdf   no HTML page
//     data/sample/NN.in.download, NN.ans.download  beside each .interaction
//     data/{sample,secret}/test_group.yaml  output_validator_args: the output
//                                  validator's arguments (check.h:
//                                  output_validator_args), when there are any
//     data/invalid_input/NAME.in   the task's invalid inputs, its format's and
//                                  its own (invalid_inputs.h)
//     output_validator/<checker or judge>.cpp   one program, no folder per name
//     submissions/<folder>/...     folder by the manifest's verdicts on every
//                                  test (submission_folder), brute_force and
//                                  rejected included, and submissions.yaml
//                                  with the rules that say more than the
//                                  folder's default, and use_for_time_limit
//                                  false for the manifest's untimed time-outs
//   DIR/contest.yaml, DIR/problems.yaml
//                                  a contest of the tasks written, labelled A, B, ...
//                                  in task order, for a judge's contest import
//   DIR/contest.pdf                its booklet: a cover with the contest's name
//                                  and each problem's label, name and limits,
//                                  then the statements as the packages render
//                                  them, in label order (statement.h)
//
// Every program is one self-contained source file (joined_source.h), which
// every judge builds with its own one-file command: g++ with no -std or with
// -std=gnu++17, 20 or 23, linked statically or not. The stack set-up is not a
// source of any program, so no package holds it: a judge gives its programs
// their stack.
//
// The bytes depend only on the task folder, the tests, the sources and the
// options: the same command writes the same package. Linear in the size of
// the tests and sources. Tested by tests/package_test.cpp, which builds and
// judges the packages as a judge does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "package/statement.h"
#include "task/check.h"
#include "task/manifest.h"
#include "verify/judges.h"

namespace runner {

// "region_split" -> "regionsplit": lower-case letters and digits only.
std::string package_name(const std::string& task);

// "legacy", "2025-09"; and back, nullopt for any other name.
std::string format_name(package_format f);
std::optional<package_format> format_named(const std::string& name);

// The task's uuid for the current layout: a name-based UUID (version 8, from
// the hash of the task's name), the same in every export.
std::string package_uuid(const std::string& task);

// What the setter decides about a package; the licence is theirs to choose,
// so the default claims none.
struct package_options {
  std::string license = "unknown";  // one of licenses()
  std::string rights_owner;         // empty: none written
};

// The licences that problem.yaml knows.
const std::vector<std::string>& licenses();

// The task's name for contestants: its statement's \problemname. Throws
// std::runtime_error when the statement has none.
std::string problem_name(const task_manifest& task);

// Writes the package of `task` in layout `f` to dir/package_name(task.name)
// and its zip beside it, replacing a package written there before, and
// returns its statement as its PDF shows it. `tests` are the task's tests
// in manifest order, as make_tests left them. Throws
// std::runtime_error when a file cannot be written, when that folder exists
// and is not a package, when an answer is not under half the output limit,
// or when the manifest records no window that holds its limit.
rendered_statement write_package(const task_manifest& task, const check& c, const std::vector<test_case>& tests,
                                 const std::filesystem::path& bin, const std::filesystem::path& dir,
                                 const package_options& o, package_format f);

// A task of the contest, and its statement as write_package returned it.
struct contest_task {
  const task_manifest* task;
  rendered_statement statement;
};

// Writes dir/contest.yaml, dir/problems.yaml and dir/contest.pdf for the
// tasks, in order. Throws std::runtime_error as write_booklet does.
void write_contest(const std::vector<contest_task>& tasks, const std::filesystem::path& dir);

}  // namespace runner
