// The plan of a task's runs; see plan.h.
#include "verify/plan.h"

#include <atomic>
#include <mutex>

#include "verify/expectations.h"
#include "verify/judges.h"
#include "verify/parallel.h"
#include "verify/time_window.h"

namespace runner {

run_plan plan_runs(const task_manifest& task) {
  run_plan plan;
  const std::size_t n_tests = task.tests.size(), n_programs = task.programs.size();
  for (std::size_t p = 0; p < n_programs; ++p) {
    if (times_out(task, p)) plan.time_outs.push_back(p);
  }
  for (std::size_t i = n_tests; i-- > 0;) {
    for (std::size_t p = 0; p < n_programs; ++p) {
      if (skipped(task, i, p)) continue;
      ++plan.runs;
      (times_out(task, p) ? plan.rest : plan.first).push_back({i, p});
    }
  }
  return plan;
}

void run_plan_on_slots(const task_manifest& task, const check& c, const run_plan& plan,
                       const settings& s, task_outcome& out,
                       const std::function<void(const std::string&)>& progress) {
  const std::size_t n_tests = task.tests.size(), n_programs = task.programs.size();
  std::mutex progress_lock;
  auto report = [&](const std::string& state) {
    std::lock_guard<std::mutex> lock(progress_lock);
    progress(state);
  };
  out.runs.assign(n_tests, std::vector<run_result>(n_programs));
  out.margin_runs.assign(n_programs, std::nullopt);
  std::vector<std::vector<char>> ran(n_tests, std::vector<char>(n_programs, 0));
  std::atomic<std::size_t> done{0};
  auto count_run = [&] { report("runs " + std::to_string(++done) + "/" + std::to_string(plan.runs)); };
  auto either_way = [&](std::size_t i, std::size_t p) {
    return allowed(task, i, p, verdict::OK) && allowed(task, i, p, verdict::TL);
  };
  // The runs of `list` not made yet, in parallel.
  auto run_list = [&](const std::vector<run_plan::run>& list, double priority) {
    std::vector<run_plan::run> todo;
    for (const run_plan::run& r : list) {
      if (ran[r.first][r.second] == 0) todo.push_back(r);
    }
    parallel_for(todo.size(), s.jobs, [&](std::size_t k) {
      auto [i, p] = todo[k];
      {
        const slot_guard slot(s.slots, false, priority);
        out.runs[i][p] = either_way(i, p)
                             ? run_until(task, c, out.tests[i], p, s, task.time_limit + 0.01)
                             : run_one(task, c, out.tests[i], p, s);
      }
      ran[i][p] = 1;
      count_run();
    });
  };
  run_list(plan.first, task.time_limit);
  const double margin = window_of(task).margin;
  task_manifest longer = task;
  longer.time_limit = margin + 0.05;
  auto to_the_margin = [&](std::size_t i, std::size_t p) {
    const slot_guard slot(s.slots, false, slot_priority::time_out);
    return run_until(longer, c, out.tests[i], p, s, longer.time_limit);
  };
  parallel_for(plan.time_outs.size(), s.jobs, [&](std::size_t k) {
    const std::size_t p = plan.time_outs[k];
    report("running " + task.programs[p].label + " to the margin");
    for (std::size_t i : judge_order(task)) {
      if (skipped(task, i, p)) continue;
      const run_result r = to_the_margin(i, p);
      out.runs[i][p] = under_the_limit(task, r);
      ran[i][p] = 1;
      count_run();
      if (out.runs[i][p].v != verdict::TL) continue;
      out.margin_runs[p] = r;
      if (margin_decided(r, margin)) break;
    }
  });
  run_list(plan.rest, slot_priority::time_out);
  for (std::size_t i = 0; i < n_tests; ++i) {
    for (std::size_t p = 0; p < n_programs; ++p) {
      if (ran[i][p] != 0 && !either_way(i, p) && near_the_limit(task, out.runs[i][p])) {
        report("running " + out.tests[i].name + " " + task.programs[p].label + " alone");
        const slot_guard all(s.slots, true);
        out.runs[i][p] = run_one(task, c, out.tests[i], p, s);
      }
    }
  }
  for (std::size_t p : plan.time_outs) {
    if (out.margin_runs[p]) continue;
    for (std::size_t i : margin_tests(task, out, p)) {
      out.margin_runs[p] = to_the_margin(i, p);
      if (margin_decided(*out.margin_runs[p], margin)) break;
    }
  }
}

}  // namespace runner
