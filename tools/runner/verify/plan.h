// The plan of a task's runs, built up front from the manifest alone, and
// its execution on the slots (run_slots.h).
//
// The plan: first the programs that no margin concerns, then the time-outs
// (the programs a package files under time_limit_exceeded, judges.h), the
// longest runs, on slots of their own priority; within each, the largest
// tests first (the manifests list tests from small to large), so that no
// long run is left for the end with the other cores idle. Between the two,
// each time-out runs along its tests in judge order up to the margin judges
// hold it to (time_window.h), until one takes it past the margin: that run
// is also its run under the limit on that test, so the test where it first
// times out runs once, not twice; its other tests then run under the limit
// as usual. Where the manifest allows OK and TL alike (a time-out's tests),
// the load cannot make a run break it: such a run stops at the limit itself
// and is never run again alone. Every other run near the limit (run.h) runs
// again alone at the end, when it holds up no other run, and that run
// counts. A time-out that timed out nowhere meets the margin last, on the
// tests it skips.
//
// O(tests x programs) to build; the runs dominate. Tested by
// tests/runner_test.cpp and by the main job.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"
#include "verify/outcome.h"
#include "verify/run.h"

namespace runner {

struct run_plan {
  using run = std::pair<std::size_t, std::size_t>;  // (test, program)
  std::vector<run> first;             // the programs no margin concerns, largest tests first
  std::vector<std::size_t> time_outs; // run to the margin, each along its tests in judge order
  std::vector<run> rest;              // the time-outs' runs, largest tests first
  std::size_t runs = 0;               // runs under the limit, each counted once
};

run_plan plan_runs(const task_manifest& task);

// Executes `plan` on the task's prepared tests `out.tests`, filling
// `out.runs` and `out.margin_runs` (sized here). `progress` is called with a
// short state text as runs finish.
void run_plan_on_slots(const task_manifest& task, const check& c, const run_plan& plan,
                       const settings& s, task_outcome& out,
                       const std::function<void(const std::string&)>& progress);

}  // namespace runner
