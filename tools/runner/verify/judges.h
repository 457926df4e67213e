// The judges' policy, as far as verification needs it: the order a judge
// runs a task's tests in, the folder of a package's submissions/ that each
// program goes to, and the runs to the margin that a judge holds a
// time-out to (time_window.h: the margin). The packager (package.h) writes
// the folders; verification runs the margin runs and checks the folders.
//
// Linear in the number of tests (or runs) per call. Tested by
// tests/runner_test.cpp and tests/package_test.cpp, which judges the
// packages as a judge does.
#pragma once

#include <string>
#include <vector>

#include "task/manifest.h"
#include "verify/outcome.h"

namespace runner {

// Test indexes in the order a judge runs them: samples, then the others,
// each in manifest order.
std::vector<std::size_t> judge_order(const task_manifest& task);

// The folder of submissions/ for a verdict: WA and PE are wrong_answer, TL
// (and a skipped test) time_limit_exceeded, RE and ML run_time_error.
std::string folder_of(verdict v);

enum class package_format { legacy, current };  // current: 2025-09

// A submission's rule in the current layout: every test's verdict is one of
// `permitted`, and some test's (when `required` is not empty) one of
// `required`, among AC, WA, TLE and RTE in that order.
struct submission_rule {
  std::vector<std::string> permitted, required;
  bool operator==(const submission_rule& o) const { return permitted == o.permitted && required == o.required; }
  bool operator!=(const submission_rule& o) const { return !(*this == o); }
};

// What the manifest says of program `p`: each test's verdicts allowed (OK,
// its `expect`, a wrong solution's verdict) make `permitted`; `required` is
// a wrong solution's verdict, or the failing verdicts an accepted program's
// expect lines write. PE counts as WA, a skip as TLE, ML and OLE as RTE.
submission_rule rule_of(const task_manifest& task, std::size_t p);

// The rule of a folder of submissions/ in the current layout, when
// submissions.yaml says nothing. Throws std::logic_error for another folder.
submission_rule default_rule(const std::string& folder);

// The folder of submissions/ where program `p` belongs.
// Legacy: the verdict a judge that stops at the first failing test (samples
// first, then the others, in manifest order) gives it. A wrong solution's is
// its `wrong` verdict; a program's, that of the first test where its
// manifest expects other than OK, a test it skips counting as a time-out. WA
// and PE are wrong_answer, TL time_limit_exceeded, RE and ML run_time_error.
// Current: by rule_of over every test: accepted when nothing fails; a
// correct program that only times out or crashes, brute_force; otherwise the
// one failing verdict's folder, or rejected for more than one.
std::string submission_folder(const task_manifest& task, std::size_t p,
                              package_format f = package_format::legacy);

// True when program `p` goes to time_limit_exceeded/ (legacy layout): a
// judge runs it to the margin, so verification does too.
bool times_out(const task_manifest& task, std::size_t p);

// For a submission of time_limit_exceeded/: the tests to run it on up to the
// margin, in judge order, until one takes it past the margin or fails
// otherwise, as a judge running with the margin as its limit meets them:
// those where it timed out, or when there are none, those it skipped. Empty
// for the other submissions.
std::vector<std::size_t> margin_tests(const task_manifest& task, const task_outcome& outcome,
                                      std::size_t p);

// True when the margin run `r` decides: past `margin` seconds, or failed.
bool margin_decided(const run_result& r, double margin);

}  // namespace runner
