// The time limits that judges apply; see judge_limits.h.
#include "verify/judge_limits.h"

#include <algorithm>
#include <cmath>

#include "verify/expectations.h"
#include "task/formatted.h"
#include "verify/time_window.h"

namespace runner {

std::string folder_under(const task_manifest& task, const task_outcome& outcome, std::size_t p,
                         double limit) {
  for (std::size_t i : judge_order(task)) {
    if (skipped(task, i, p)) return folder_of(verdict::TL);
    const run_result& r = outcome.runs[i][p];
    if (r.v == verdict::TL || r.cpu_seconds > limit) return folder_of(verdict::TL);
    if (r.v != verdict::OK) return folder_of(r.v);
  }
  return folder_of(verdict::OK);
}

std::vector<std::string> limit_failures(const task_manifest& task, const task_outcome& outcome) {
  const time_window w = window_of(task);
  const run_choice& choice = outcome.choice;
  // The record's window concerns no run; a folder, every test; the
  // margin, the margin runs.
  std::vector<std::string> failures;
  if (!choice.partial()) failures = window_failures(task, w, outcome.tests);
  if (!choice.every_test()) return failures;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    if (!choice.program(p)) continue;
    // A failed check says nothing of the program, and is reported already.
    if (std::any_of(outcome.runs.begin(), outcome.runs.end(),
                    [&](const std::vector<run_result>& test) { return test[p].v == verdict::FAIL; })) {
      continue;
    }
    const std::string& label = task.programs[p].label;
    const std::string folder = submission_folder(task, p);
    const std::string got = folder_under(task, outcome, p, task.time_limit);
    if (got != folder) {
      failures.push_back(label + ": in submissions/" + folder + "/, but a judge with a time limit of " +
                         seconds_text(task.time_limit) + " makes it " + got);
    }
    if (folder != folder_of(verdict::TL) || choice.quick) continue;
    const std::optional<run_result>& r = outcome.margin_runs.at(p);
    if (!r) {
      failures.push_back(label + ": in submissions/" + folder + "/, but no run of it timed out");
    } else if (r->v != verdict::TL && !(r->cpu_seconds > w.margin)) {
      const std::string how = r->v == verdict::OK ? "ends" : "gets " + std::string(verdict_name(r->v));
      failures.push_back(label + ": in submissions/" + folder + "/, but on the tests where it timed out it " +
                         how + " within the margin of " + seconds_text(w.margin) +
                         " that judges run it to (" + seconds_text(r->cpu_seconds) + " of CPU on the last)");
    }
  }
  return failures;
}

std::vector<std::string> limit_warnings(const task_manifest& task, const task_outcome& outcome) {
  // Each bounding figure against this run on its own test: the ratio the
  // load puts on every run alike, and the submissions past it by the room.
  struct stray {
    std::string program, test;
    double cpu, figure, ratio;
  };
  std::vector<stray> seen;
  for (const timing_line& t : task.timings) {
    const std::size_t i = test_of(task, t);
    for (std::size_t p = 0; p < task.programs.size() && i < outcome.runs.size(); ++p) {
      if (task.programs[p].label != t.program || !bounds_limit(task, p) || !(t.seconds > 0)) continue;
      if (!outcome.choice.program(p) || !outcome.choice.test(i)) continue;
      const double cpu = outcome.runs[i][p].cpu_seconds;
      seen.push_back({t.program, outcome.tests[i].name, cpu, t.seconds, cpu / t.seconds});
    }
  }
  if (seen.empty()) return {};
  std::vector<double> ratios;
  for (const stray& s : seen) ratios.push_back(s.ratio);
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  const double load = ratios[ratios.size() / 2];
  // Past the record by more than the room the limit keeps above it: the
  // time, with the load taken out, times ac_to_time_limit and the room,
  // over the limit.
  std::vector<std::string> warnings;
  for (const stray& s : seen) {
    const double unloaded = s.cpu / load;
    if (!(unloaded * task.ac_to_time_limit * room > task.time_limit)) continue;
    warnings.push_back("warning: " + task.name + ": " + s.program + " took " + seconds_text(s.cpu) + " on " +
                       s.test + " (recorded: " + seconds_text(s.figure) + "), " + seconds_text(unloaded) +
                       " at the load that made the task's runs " + formatted("%.2g", load) +
                       " x their figures; that leaves the limit no room: run `runner --time-limits " +
                       task.name + "` on an idle machine");
  }
  return warnings;
}

}  // namespace runner
