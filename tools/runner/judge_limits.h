// The time limits that judges apply to a package, taken from one run of a
// task, and whether every submission lands in its folder under each.
//
// A judge that reads the limit (.timelimit) uses the manifest's. A judge that
// derives it takes the slowest CPU time of the submissions in accepted/
// times time_multiplier, rounded to the nearest whole second and at least 1;
// it then runs each time_limit_exceeded submission up to the larger of that
// whole limit plus a second and the exact product times time_safety_margin
// (rounded the same way), and wants it to time out there too. The margin a
// time-out must pass here is the largest of these and of the manifest's limit
// times the margin, so that both kinds of judge agree.
//
// A submission's verdict under a limit is that of the first test, samples
// first, where it fails: a run over the limit (or one the manifest skips)
// is a time-out there, however it ended.
//
// Linear in the number of runs. Tested by tests/runner_test.cpp and by the
// main job, which fails on any submission outside its folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manifest.h"
#include "verify.h"

namespace runner {

// The limits of this run (judge_limit, in verify.h, where a task's outcome
// keeps them). Nothing is derived (derived 0) when no accepted submission
// has a run.
judge_limit derive_limit(const task_manifest& task, const task_outcome& outcome);

// The folder (accepted, wrong_answer, ...) that program `p` earns under a
// CPU limit of `seconds`, from the runs made.
std::string folder_under(const task_manifest& task, const task_outcome& outcome, std::size_t p,
                         double seconds);

// For a submission of time_limit_exceeded/: the tests to run it on up to the
// margin, in judge order, until one takes it past the margin or fails
// otherwise, as a judge running with the margin as its limit meets them:
// those where it timed out, or when there are none, those it skipped. Empty
// for the other submissions.
std::vector<std::size_t> margin_tests(const task_manifest& task, const task_outcome& outcome,
                                      std::size_t p);

// True when the margin run `r` decides: past the margin, or failed.
bool margin_decided(const run_result& r, const judge_limit& limit);

// One paragraph per submission outside its folder under the manifest's limit
// or the one derived in `outcome.limit`, and per time-out whose last margin
// run did not pass the margin. A submission with a failed check is left to
// that failure.
std::vector<std::string> limit_failures(const task_manifest& task, const task_outcome& outcome);

// "time limit 2 s; a judge deriving it from this run: 0.814 s (mex_scan on
// mex_scan/16) x 2.5 = 2.035, so 2 s; time-outs past 4.07 s".
std::string limit_line(const task_manifest& task, const judge_limit& limit);

}  // namespace runner
