// What verification leaves of one task: its tests and each run's verdict,
// time and memory. Plain data, read by the expectations, the judges'
// checks, the report and the packages; made by verify.h.
//
// Tested with the runs that fill it, by tests/runner_test.cpp.
#pragma once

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

struct task_outcome {
  std::vector<test_case> tests;
  std::vector<std::vector<run_result>> runs;  // [test][program], in manifest order
  // [program]: for a submission that a package files under
  // time_limit_exceeded, its run up to the margin judges hold it to
  // (time_window.h: the margin); nullopt for the others.
  std::vector<std::optional<run_result>> margin_runs;
};

}  // namespace runner
