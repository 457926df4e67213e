// What verification leaves of one task: its tests and each run's verdict,
// time and memory. Plain data, read by the expectations, the judges'
// checks, the report and the packages; made by verify.h.
//
// Tested with the runs that fill it, by tests/runner_test.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/verdict.h"

namespace runner {

struct run_result {
  verdict v = verdict::skip;
  std::string detail;  // why, when not OK
  double cpu_seconds = 0, wall_seconds = 0;
  long peak_kib = 0;
  long queries = -1;  // interactive runs
  bool sandboxed = false;  // made in a sandbox (settings::sandbox)
};

// What a verification runs of a task: every program on every test, or
// the programs and tests named (the runner's --program and --test); quick
// leaves out the runs to the judges' margin and the re-runs alone near the
// limit (plan.h).
struct run_choice {
  std::vector<char> programs, tests;  // [program], [test]: 1 when chosen; empty: every one
  bool quick = false;
  bool program(std::size_t p) const { return programs.empty() || programs[p] != 0; }
  bool test(std::size_t i) const { return tests.empty() || tests[i] != 0; }
  bool every_test() const { return tests.empty(); }
  bool partial() const { return !programs.empty() || !tests.empty() || quick; }
};

struct task_outcome {
  run_choice choice;
  std::vector<test_case> tests;
  // [test][program], in manifest order; a run not chosen or not made yet
  // is a skip, as a run the manifest skips (expectations.h: skipped).
  std::vector<std::vector<run_result>> runs;
  // [program]: for a submission that a package files under
  // time_limit_exceeded, its run up to the margin judges hold it to
  // (time_window.h: the margin); nullopt for the others.
  std::vector<std::optional<run_result>> margin_runs;
  // Every run was stopped (proc::stop_all_runs) before the plan's end: the
  // runs made so far stand, the others are not made.
  bool incomplete = false;
};

}  // namespace runner
