// The checks that come from the manifest rather than from a task's own
// check.cpp, as judges' packages work without a model: the default check
// of a task folder without check.cpp, and a `checker` line's program in
// place of a check's own judging.
//
// The default check of a batch task answers each test with the output of
// the manifest's reference (its first `program` line), run on the test as
// every program is (run.h: run_for_output, in the sandbox under the task's
// limits), and compares a run's output with it token by token under the
// manifest's float tolerances (check.h: first_token_difference); a
// reference that breaks a limit leaves the test without an answer. Its
// answers are kept by what makes them (check::answer_key): the reference's
// binary, arguments and limits, not the runner's. An interactive task
// without check.cpp gets judged_check, with empty answers.
//
// A checker (`checker NAME`) is called as judges call an output validator:
// `NAME input answer feedback_dir/ < output`, outside the sandbox, as a
// trusted program with a minute of CPU and two of real time; exit status
// 42 accepts, 43 is a wrong answer (the detail: the first line of
// feedback_dir/judgemessage.txt, else of its standard error), anything else
// is the checker's failure (FAIL). The feedback folder is the run's own,
// removed after. One process per judged run.
//
// Tested by tests/runner_test.cpp, end to end through the runner.
#pragma once

#include <filesystem>
#include <memory>

#include "task/check.h"
#include "task/manifest.h"

namespace runner {

// The check of `task` made from `own`, the check its check.cpp registered
// (nullptr for a folder without one), and the manifest: `own` as it is, or
// the default check; judged by the manifest's checker when it names one.
// The default check's reference runs in a sandbox unless `sandbox` is
// false. Throws std::runtime_error for a manifest that does not fit the
// check: a judge without an interactive check or the reverse, a checker
// beside a check's own, float tolerances beside a check's own judging.
std::unique_ptr<check> manifest_check(std::unique_ptr<check> own, const task_manifest& task,
                                      const std::filesystem::path& bin, bool sandbox);

// Judges `output`, a run's output on test `t`, by the checker `checker`
// (its program, resolved in the bin folder), as above.
judgement judge_by_checker(const proc::command& checker, const test_case& t,
                           const std::filesystem::path& output);

}  // namespace runner
