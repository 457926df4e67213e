// The plan of a task's runs; see plan.h.
#include "verify/plan.h"

#include <atomic>
#include <mutex>

#include "verify/expectations.h"
#include "verify/judges.h"
#include "verify/parallel.h"
#include "verify/time_window.h"

namespace runner {

// Goes over the tests from last to first and files each chosen, unskipped run under rest when its
// program is a time-out and under first otherwise. A quick choice leaves time_outs empty but still
// puts those programs' runs in rest, so they run under the limit alone. A run to the margin adds
// nothing to the counts.
run_plan plan_runs(const task_manifest& task, const run_choice& choice) {
  run_plan plan;
  const std::size_t n_tests = task.tests.size(), n_programs = task.programs.size();
  plan.rerun_near = !choice.quick;
  plan.runs_of.assign(n_programs, 0);
  for (std::size_t p = 0; p < n_programs; ++p) {
    if (choice.program(p) && times_out(task, p) && !choice.quick) plan.time_outs.push_back(p);
  }
  for (std::size_t i : judge_order(task)) {
    if (choice.test(i)) plan.judge_tests.push_back(i);
  }
  for (std::size_t i = n_tests; i-- > 0;) {
    for (std::size_t p = 0; p < n_programs; ++p) {
      if (!choice.test(i) || !choice.program(p) || skipped(task, i, p)) continue;
      ++plan.runs;
      ++plan.runs_of[p];
      (times_out(task, p) ? plan.rest : plan.first).push_back({i, p});
    }
  }
  return plan;
}

// Works in stages that each wait for the one before: first, the margin walks, rest, the re-runs
// alone, then margin runs still lacking. out.tests must be filled, and out.choice must be the
// choice the plan was built from, since the last stage reads it.
void run_plan_on_slots(const task_manifest& task, const check& c, const run_plan& plan,
                       const settings& s, task_outcome& out,
                       const std::function<void(const std::string&)>& progress,
                       const std::function<void(std::size_t, const task_outcome&)>& program_done) {
  const std::size_t n_tests = task.tests.size(), n_programs = task.programs.size();
  out.runs.assign(n_tests, std::vector<run_result>(n_programs));
  out.margin_runs.assign(n_programs, std::nullopt);
  // One char per run, so that workers can mark different runs at once; the packed bits of
  // vector<bool> would share bytes.
  std::vector<std::vector<char>> ran(n_tests, std::vector<char>(n_programs, 0));
  auto either_way = [&](std::size_t i, std::size_t p) {
    return allowed(task, i, p, verdict::OK) && allowed(task, i, p, verdict::TL);
  };
  auto rerun = [&](std::size_t i, std::size_t p) {
    return plan.rerun_near && !either_way(i, p) && near_the_limit(task, out.runs[i][p]);
  };
  // Under one lock: the counts, the latest run started, and the calls out.
  std::mutex lock;
  std::size_t done = 0;
  std::string latest;
  std::vector<std::size_t> left = plan.runs_of;
  std::vector<char> waits_for_rerun(n_programs, 0);
  auto state = [&] { progress("runs " + std::to_string(done) + "/" + std::to_string(plan.runs) + ", " + latest); };
  auto started = [&](std::size_t i, std::size_t p, const char* how) {
    std::lock_guard<std::mutex> hold(lock);
    latest = task.programs[p].label + " on " + out.tests[i].name + how;
    state();
  };
  // Call only after the run's result and ran mark are stored: the lock then shows them to
  // whichever worker brings left[p] to 0. program_done is called under the lock while other
  // programs' runs may still be written, so only p's results are settled for it.
  auto count_run = [&](std::size_t p) {
    std::lock_guard<std::mutex> hold(lock);
    ++done;
    state();
    if (--left[p] != 0) return;
    for (std::size_t i = 0; i < n_tests; ++i) {
      if (ran[i][p] != 0 && rerun(i, p)) waits_for_rerun[p] = 1;
    }
    if (waits_for_rerun[p] == 0 && program_done) program_done(p, out);
  };
  // The runs of `list` not made yet, in parallel.
  auto run_list = [&](const std::vector<run_plan::run>& list, double priority) {
    // Chosen before the workers start, this leaves out what the margin walk has already run.
    std::vector<run_plan::run> todo;
    for (const run_plan::run& r : list) {
      if (ran[r.first][r.second] == 0) todo.push_back(r);
    }
    parallel_for(todo.size(), s.jobs, [&](std::size_t k) {
      auto [i, p] = todo[k];
      {
        // The block frees the slot before count_run, so no callback holds one.
        const slot_guard slot(s.slots, false, priority);
        started(i, p, "");
        out.runs[i][p] = either_way(i, p)
                             ? run_until(task, c, out.tests[i], p, s, task.time_limit + 0.01)
                             : run_one(task, c, out.tests[i], p, s);
      }
      ran[i][p] = 1;
      count_run(p);
    });
  };
  run_list(plan.first, task.time_limit);
  const double margin = window_of(task).margin;
  task_manifest longer = task;
  // Past the margin because margin_decided compares strictly: with a margin of 3 s the run may go
  // on to 3.05 s.
  longer.time_limit = margin + 0.05;
  auto to_the_margin = [&](std::size_t i, std::size_t p) {
    const slot_guard slot(s.slots, false, slot_priority::time_out);
    started(i, p, " to the margin");
    return run_until(longer, c, out.tests[i], p, s, longer.time_limit);
  };
  parallel_for(plan.time_outs.size(), s.jobs, [&](std::size_t k) {
    const std::size_t p = plan.time_outs[k];
    for (std::size_t i : plan.judge_tests) {
      if (skipped(task, i, p)) continue;
      const run_result r = to_the_margin(i, p);
      // Judged by the task's own limit, while margin_runs keeps the raw result. With a limit of 2
      // s and a margin of 3 s, a run ending well at 2.5 s is a time-out here but decides nothing,
      // so the walk goes on.
      out.runs[i][p] = under_the_limit(task, r);
      ran[i][p] = 1;
      if (out.runs[i][p].v == verdict::TL) out.margin_runs[p] = r;
      count_run(p);
      if (out.runs[i][p].v == verdict::TL && margin_decided(r, margin)) break;
    }
  });
  run_list(plan.rest, slot_priority::time_out);
  // The same test as in count_run, on unchanged results, so the programs re-run are those marked
  // as waiting.
  for (std::size_t i = 0; i < n_tests; ++i) {
    for (std::size_t p = 0; p < n_programs; ++p) {
      if (ran[i][p] != 0 && rerun(i, p)) {
        const slot_guard all(s.slots, true);
        started(i, p, " again alone");
        out.runs[i][p] = run_one(task, c, out.tests[i], p, s);
      }
    }
  }
  for (std::size_t p = 0; p < n_programs; ++p) {
    if (waits_for_rerun[p] != 0 && program_done) program_done(p, out);
  }
  for (std::size_t p : plan.time_outs) {
    if (out.margin_runs[p]) continue;
    for (std::size_t i : margin_tests(task, out, p)) {
      // margin_tests knows nothing of the choice and may return skipped tests outside it.
      if (!out.choice.test(i)) continue;
      out.margin_runs[p] = to_the_margin(i, p);
      if (margin_decided(*out.margin_runs[p], margin)) break;
    }
  }
}

}  // namespace runner
