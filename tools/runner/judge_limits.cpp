// The time limits that judges apply; see judge_limits.h.
#include "judge_limits.h"

#include <algorithm>
#include <cmath>

#include "expectations.h"
#include "formatted.h"
#include "package.h"
#include "time_window.h"

namespace runner {

// Walks the tests in judge order and stops at the first one that decides; later runs have no
// influence, even when they fail differently.
std::string folder_under(const task_manifest& task, const task_outcome& outcome, std::size_t p,
                         double limit) {
  for (std::size_t i : judge_order(task)) {
    // Tested before the run is looked at, so whatever is stored for a skipped test does not
    // matter.
    if (skipped(task, i, p)) return folder_of(verdict::TL);
    const run_result& r = outcome.runs[i][p];
    // Time goes before the verdict: with a limit of 2 s, a wrong answer after 2.3 s counts as a
    // time-out, and one after 1.5 s as a wrong answer. Exactly 2 s is still within the limit.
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
  // Skipped tests serve only when no run timed out, since a seen time-out is the better evidence.
  // Both lists keep judge order.
  return timed_out.empty() ? skips : timed_out;
}

// A wrong answer or crash decides as well as a late finish; only an OK run within the margin
// leaves the question open.
bool margin_decided(const run_result& r, double margin) {
  return r.v != verdict::OK || r.cpu_seconds > margin;
}

std::vector<std::string> limit_failures(const task_manifest& task, const task_outcome& outcome) {
  const time_window w = window_of(task);
  std::vector<std::string> failures = window_failures(task, w, outcome.tests);
  // One program can add two messages, one for the wrong folder and one for the margin.
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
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
    // The margin concerns only submissions that are meant to time out.
    if (folder != folder_of(verdict::TL)) continue;
    const std::optional<run_result>& r = outcome.margin_runs.at(p);
    if (!r) {
      // An empty optional means that no margin run was made for this program.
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
  std::size_t over = 0;
  double worst = 0;
  std::string worst_text;
  for (const timing_line& t : task.timings) {
    for (std::size_t p = 0; p < task.programs.size(); ++p) {
      // A recorded time of zero is left out because the ratio below divides by it.
      if (task.programs[p].label != t.program || !bounds_limit(task, p) || !(t.seconds > 0)) continue;
      bool counted = false;
      for (std::size_t i = 0; i < outcome.runs.size(); ++i) {
        const double cpu = outcome.runs[i][p].cpu_seconds;
        if (!(cpu > room * t.seconds)) continue;
        // The flag counts a timing line once however many tests exceed it, while worst follows
        // every such test. With 0.5 s recorded, slow runs of 1.5 s and 2 s add one to over and
        // leave worst at 4.
        over += counted ? 0 : 1;
        counted = true;
        if (cpu / t.seconds > worst) {
          worst = cpu / t.seconds;
          worst_text = t.program + ", " + seconds_text(cpu) + " on " + outcome.tests[i].name + " against " +
                       seconds_text(t.seconds);
        }
      }
    }
  }
  if (over == 0) return {};
  return {"warning: " + task.name + ": " + std::to_string(over) + " submissions took more than " +
          number_text(room) + " x their recorded figures here (most: " + worst_text +
          "); if the machine was not busy, run `runner --time-limits " + task.name + "`"};
}

}  // namespace runner
