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
// tests it skips. A choice (outcome.h: run_choice) keeps the programs and
// tests chosen; a quick one runs the time-outs as the others, with no
// margin runs and no re-runs alone.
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
  std::vector<std::size_t> judge_tests;  // the tests chosen, in judge order
  bool rerun_near = true;             // the runs near the limit again, alone
  std::size_t runs = 0;               // runs under the limit, each counted once
  std::vector<std::size_t> runs_of;   // [program]: its share of `runs`
};

run_plan plan_runs(const task_manifest& task, const run_choice& choice);

// Executes `plan` on the task's prepared tests `out.tests`, filling
// `out.runs` and `out.margin_runs` (sized here). `progress` is called with a
// short state text as runs start and end: the runs done of those planned,
// and the program and test of the latest to start. `program_done`, unless
// empty, once per program planned, as soon as its runs under the limit are
// final (after its re-runs alone, when it has any), with `out` so far.
void run_plan_on_slots(const task_manifest& task, const check& c, const run_plan& plan,
                       const settings& s, task_outcome& out,
                       const std::function<void(const std::string&)>& progress,
                       const std::function<void(std::size_t, const task_outcome&)>& program_done);

}  // namespace runner
