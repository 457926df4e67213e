// Stress testing one task: random small tests from the manifest's stress
// lines, with seeds first_seed, first_seed + 1, ..., until a counted program fails one or the time
// is up. A failing input is shrunk (fewer values, vertices or commands) and
// saved with the line that reproduces the failure. A run that finds nothing
// says which of the task's classes its random tests drew none of (those the
// manifest excuses aside): the stress lines are chosen so that every class
// is drawn within the first seeds, so that shrinking starts from every kind
// of input.
//
// Shrinking keeps a smaller candidate only when it is a valid test that the
// check can answer, the reference (the first program) is accepted on it, and
// the failing program fails it with the same verdict; each candidate is made
// and judged in a folder of its own, so nothing of one candidate is left for
// the next. When the reference itself is the failing program, only the
// second condition applies.
//
// Each random test costs one run per program; each shrink step at most one
// run of the reference and one of the failing program per candidate.
// Tested by tests/runner_test.cpp.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"
#include "verify/verify.h"

namespace runner {

struct stress_options {
  std::vector<bool> counted;  // per program: do its failures count
  double seconds = 10;
  long first_seed = 1;
  std::filesystem::path report;  // where stress-<task>.txt goes; an older one is removed first
};

// Returns 0 when no counted program failed in the time, 1 after reporting a
// failure on `out`. `progress` is called with a short state text as random
// tests pass, and with "" before anything goes to `out`. Throws
// std::runtime_error when the manifest has no stress line or a random test
// cannot be made.
int stress(const task_manifest& task, const check& c, const settings& s,
           const stress_options& options, std::ostream& out,
           const std::function<void(const std::string&)>& progress);

}  // namespace runner
