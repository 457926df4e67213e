// The time limits that judges apply; see judge_limits.h.
#include "judge_limits.h"

#include <algorithm>
#include <cmath>

#include "expectations.h"
#include "formatted.h"
#include "package.h"

namespace runner {

namespace {

// Rounded to the nearest whole second, halves up, as deriving judges round.
double whole_seconds(double s) { return std::floor(s + 0.5); }

std::string seconds(double s) { return formatted("%.3g s", s); }

}  // namespace

judge_limit derive_limit(const task_manifest& task, const task_outcome& outcome) {
  judge_limit l;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    if (submission_folder(task, p) != "accepted") continue;
    for (std::size_t i = 0; i < outcome.runs.size(); ++i) {
      const run_result& r = outcome.runs[i][p];
      if (r.v == verdict::OK && r.cpu_seconds >= l.slowest) {
        l.slowest = r.cpu_seconds;
        l.slowest_run = task.programs[p].label + " on " + outcome.tests[i].name;
      }
    }
  }
  const double m = task.time_safety_margin;
  l.margin = task.time_limit * m;
  if (l.slowest_run.empty()) return l;
  l.exact = l.slowest * task.time_multiplier;
  l.derived = std::max(1.0, whole_seconds(l.exact));
  l.margin = std::max({l.margin, l.exact * m, whole_seconds(l.exact * m), l.derived + 1});
  return l;
}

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

std::vector<std::size_t> margin_tests(const task_manifest& task, const task_outcome& outcome,
                                      std::size_t p) {
  std::vector<std::size_t> timed_out, skips;
  if (submission_folder(task, p) != folder_of(verdict::TL)) return timed_out;
  for (std::size_t i : judge_order(task)) {
    if (skipped(task, i, p)) {
      skips.push_back(i);
    } else if (outcome.runs[i][p].v == verdict::TL) {
      timed_out.push_back(i);
    }
  }
  return timed_out.empty() ? skips : timed_out;
}

bool margin_decided(const run_result& r, const judge_limit& limit) {
  return r.v != verdict::OK || r.cpu_seconds > limit.margin;
}

std::vector<std::string> limit_failures(const task_manifest& task, const task_outcome& outcome) {
  const judge_limit& limit = outcome.limit;
  std::vector<std::string> failures;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    // A failed check says nothing of the program, and is reported already.
    if (std::any_of(outcome.runs.begin(), outcome.runs.end(),
                    [&](const std::vector<run_result>& test) { return test[p].v == verdict::FAIL; })) {
      continue;
    }
    const std::string& label = task.programs[p].label;
    const std::string folder = submission_folder(task, p);
    std::vector<double> limits = {task.time_limit};
    if (limit.derived > 0) limits.push_back(limit.derived);
    for (double l : limits) {
      const std::string got = folder_under(task, outcome, p, l);
      if (got != folder) {
        failures.push_back(label + ": in submissions/" + folder + "/, but a judge with a time limit of " +
                           seconds(l) + " makes it " + got);
      }
    }
    if (folder != folder_of(verdict::TL)) continue;
    const std::optional<run_result>& r = outcome.margin_runs.at(p);
    if (!r) {
      failures.push_back(label + ": in submissions/" + folder + "/, but no run of it timed out");
    } else if (r->v != verdict::TL && !(r->cpu_seconds > limit.margin)) {
      const std::string how = r->v == verdict::OK ? "ends" : "gets " + std::string(verdict_name(r->v));
      failures.push_back(label + ": in submissions/" + folder + "/, but on the tests where it timed out it " +
                         how + " within the margin of " + seconds(limit.margin) +
                         " that judges run it to (" + seconds(r->cpu_seconds) + " of CPU on the last)");
    }
  }
  return failures;
}

std::string limit_line(const task_manifest& task, const judge_limit& limit) {
  std::string line = task.name + ": time limit " + seconds(task.time_limit);
  if (limit.derived > 0) {
    line += "; a judge deriving it from this run: " + seconds(limit.slowest) + " (" + limit.slowest_run +
            ") x " + number_text(task.time_multiplier) +
            " = " + seconds(limit.exact) + ", so " + seconds(limit.derived);
  }
  return line + "; time-outs run past " + seconds(limit.margin);
}

}  // namespace runner
