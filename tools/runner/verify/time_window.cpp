// The time-limit window of a task's timing lines; see time_window.h.
#include "verify/time_window.h"

#include <algorithm>
#include <cmath>

#include "verify/cache.h"
#include "task/formatted.h"
#include "verify/judges.h"

namespace runner {

namespace {

// Rounded to the nearest whole second, halves up, as deriving judges round.
double whole_seconds(double s) { return std::floor(s + 0.5); }

// Looks for TLE anywhere in the permitted list, so a rule that permits it beside other verdicts
// counts as well.
bool permits_tle(const task_manifest& task, std::size_t p) {
  const std::vector<std::string> permitted = rule_of(task, p).permitted;
  return std::find(permitted.begin(), permitted.end(), "TLE") != permitted.end();
}

// Compares the whole list: a rule that requires TLE together with another verdict does not count
// as a required time-out.
bool must_time_out(const task_manifest& task, std::size_t p) {
  return rule_of(task, p).required == std::vector<std::string>{"TLE"};
}

// The first line wins when a program has several. The pointer leads into task.timings, and
// window_of stores it in its result, so a time_window must not outlive the task or a change of
// that vector.
const timing_line* timing_of(const task_manifest& task, const std::string& program) {
  for (const timing_line& t : task.timings) {
    if (t.program == program) return &t;
  }
  return nullptr;
}

std::string figure_text(const timing_line& t) {
  return t.program + " on `" + join_words(t.test) + "`";
}

std::string rerun(const task_manifest& task) {
  return "; run `runner --time-limits " + task.name + "` again";
}

}  // namespace

bool bounds_limit(const task_manifest& task, std::size_t p) { return !permits_tle(task, p); }

bool times_out_on_cpu(const task_manifest& task, std::size_t p) {
  return must_time_out(task, p) && task.untimed.count(task.programs[p].label) == 0;
}

// The whole command, word for word, identifies a test, so editing a test's command in the manifest
// detaches its timing lines.
std::size_t test_of(const task_manifest& task, const timing_line& t) {
  std::size_t i = 0;
  while (i < task.tests.size() && task.tests[i].command != t.test) ++i;
  return i;
}

// The cut to 16 characters is part of the record: another length would make every timing line
// already written look measured on another input.
std::string input_digest(const std::string& input) { return content_hash(input).substr(0, 16); }

double three_digits_down(double v) {
  // The unit is the place of the third digit: for v = 12.345 it is 0.1, giving 12.3. v must be
  // positive; zero makes the quotient NaN.
  const double unit = std::pow(10.0, std::floor(std::log10(v)) - 2);
  // The nudge keeps a quotient such as 3.48 / 1 = 3.4799... at 3.48.
  return std::floor(v / unit + 1e-9) * unit;
}

std::string seconds_text(double s) {
  return std::isinf(s) ? "no end" : formatted("%.3g s", s);
}

time_window window_of(const task_manifest& task) {
  time_window w;
  const double limit = task.time_limit;
  // Falls back to 1 for a missing or non-positive resolution, so the divisions by it here and in
  // window_failures hold.
  w.resolution = task.time_resolution > 0 ? task.time_resolution : 1;
  w.recorded = !task.timings.empty();
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const timing_line* t = timing_of(task, task.programs[p].label);
    // A program without a figure just leaves the window wider here; window_failures is what
    // reports it.
    if (t == nullptr) continue;
    // With >=, even a figure of 0 s sets lower_by, and of equal figures the later program is
    // named.
    if (bounds_limit(task, p) && t->seconds * task.ac_to_time_limit >= w.lower) {
      w.lower = t->seconds * task.ac_to_time_limit;
      w.lower_by = t;
    }
    // Narrower than the lower end: a wrong answer or run-time error raises lower, but the derived
    // limit rests on accepted submissions alone.
    if (bounds_limit(task, p) && submission_folder(task, p) == "accepted" &&
        (w.slowest_accepted == nullptr || t->seconds > w.slowest_accepted->seconds)) {
      w.slowest_accepted = t;
    }
    // reach and upper are set together from one line, so they are either both finite or both
    // infinite.
    if (times_out_on_cpu(task, p) && t->seconds < w.reach) {
      w.reach = t->seconds;
      w.upper = t->seconds / task.time_limit_to_tle;
      w.upper_by = t;
    }
  }
  // A deriving judge's limit and margin. Its margin check runs time-outs to
  // the larger of its limit plus a second and its exact limit times the
  // margin, rounded; the margin is the most that keeps that within the
  // reach with room, and never less than 1.
  double exact = limit;
  // With limit 2 and a slowest accepted figure of 0.7, 2 / 0.7 = 2.857 gives the multiplier 2.85,
  // exact 1.995 and derived 2. Without a positive figure, derived stays 0, which means that no
  // limit is derived.
  if (w.slowest_accepted != nullptr && w.slowest_accepted->seconds > 0) {
    w.time_multiplier = std::max(1.0, three_digits_down(limit / w.slowest_accepted->seconds));
    exact = w.slowest_accepted->seconds * w.time_multiplier;
    w.derived = std::max(1.0, whole_seconds(exact));
  }
  const double judged = w.derived > 0 ? w.derived : limit;
  // With reach 10, 10 / 1.25 = 8 and 8 / 1.995 gives 4.01. The inner floor makes the target a
  // whole second, so rounding the product cannot pass it. A reach under 1.25 s floors to 0 and
  // three_digits_down returns NaN; std::max keeps 1.0 then only because 1.0 is its first argument.
  w.time_safety_margin =
      std::isinf(w.reach) ? task.time_limit_to_tle
                          : std::max(1.0, three_digits_down(std::floor(w.reach / room) / exact));
  w.margin = std::max({limit * task.time_limit_to_tle, judged + 1, exact * w.time_safety_margin,
                       whole_seconds(exact * w.time_safety_margin)});
  // Multiples of the resolution: the least at or above room x lower, the
  // greatest at or below both upper / room and, for a deriving judge's
  // second past its limit, reach / room - 1.
  const double res = w.resolution;
  // With lower 1.4 and resolution 0.5, 1.75 rounds up to 2. The 1e-9 keeps a quotient a hair above
  // a whole number from costing a full step, and the floor of one step keeps a limit of 0 from
  // being offered.
  w.least_fit = std::max(res, std::ceil(room * w.lower / res - 1e-9) * res);
  // A small reach can make this negative; most_fit then falls below least_fit, which reads as no
  // fitting limit.
  const double top = std::min(w.upper / room, w.reach / room - 1);
  w.most_fit = std::isinf(top) ? top : std::floor(top / res + 1e-9) * res;
  return w;
}

std::vector<std::string> window_failures(const task_manifest& task, const time_window& w,
                                         const std::vector<test_case>& tests) {
  std::vector<std::string> failures;
  // A stated reason switches off every check below, those of the untimed names and of the
  // resolution included.
  if (!task.no_window_reason.empty()) return failures;
  if (!w.recorded) {
    failures.push_back(task.name + ": no time-limit window is recorded in " + task.path.string() +
                       "; run `runner --time-limits " + task.name + "`");
    return failures;
  }
  if (task.timed_on.empty()) failures.push_back(task.name + ": the timing lines name no machine (timed_on)");
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const std::string& label = task.programs[p].label;
    // A program is either timed, and needs a figure, or not, and must have none.
    const bool timed = bounds_limit(task, p) || times_out_on_cpu(task, p);
    const timing_line* t = timing_of(task, label);
    if (timed && t == nullptr) failures.push_back(task.name + ": no timing of " + label + rerun(task));
    if (!timed && t != nullptr) {
      failures.push_back(task.name + ": a timing of " + label +
                         ", which bounds no limit: it may time out but need not, or is untimed");
    }
    if (task.untimed.count(label) != 0 && !must_time_out(task, p)) {
      failures.push_back(task.name + ": untimed " + label + ", which is no required time-out");
    }
  }
  // The loop above sees only labels that the task has; this pass finds untimed entries left over
  // from a renamed or removed program.
  for (const auto& untimed : task.untimed) {
    const std::string& label = untimed.first;
    if (std::none_of(task.programs.begin(), task.programs.end(),
                     [&](const program& p) { return p.label == label; })) {
      failures.push_back(task.name + ": untimed " + label + ", which is no program of the task");
    }
  }
  for (const timing_line& t : task.timings) {
    const bool known = std::any_of(task.programs.begin(), task.programs.end(),
                                   [&](const program& p) { return p.label == t.program; });
    if (!known) failures.push_back(task.name + ": a timing of " + t.program + ", which is no program of the task");
    // The index serves both task.tests and `tests`, which must be in the same order. The digest is
    // taken afresh from the input file, since test_case::input_hash is a std::hash value, not this
    // digest.
    const std::size_t i = test_of(task, t);
    if (i == task.tests.size()) {
      failures.push_back(task.name + ": the timing of " + figure_text(t) + " names no test of the manifest" +
                         rerun(task));
    } else if (i < tests.size() && input_digest(proc::slurp(tests[i].input)) != t.input_hash) {
      failures.push_back(task.name + ": the timing of " + figure_text(t) + " was measured on another input" +
                         rerun(task));
    }
  }
  const double limit = task.time_limit;
  // Compared with a tolerance because 0.3 / 0.1 comes out just under 3 in floating point.
  const double steps = limit / w.resolution;
  if (std::fabs(steps - std::round(steps)) > 1e-9) {
    failures.push_back(task.name + ": time limit " + seconds_text(limit) + " is not a multiple of " +
                       seconds_text(w.resolution) + " (time_resolution)");
  }
  // Tested first, since no change of the limit helps when the window is empty; the advice is then
  // about the tests and submissions.
  if (w.least_fit > w.most_fit) {
    failures.push_back(task.name + ": no time limit fits the window with room: " + window_line(task, w) +
                       ". A submission that must not time out runs too close to one that must; "
                       "fix the tests or that submission");
  } else if (limit < w.least_fit - 1e-9 || limit > w.most_fit + 1e-9) {
    failures.push_back(task.name + ": time limit " + seconds_text(limit) + " is outside the window's room: " +
                       window_line(task, w));
  }
  return failures;
}

std::string window_line(const task_manifest& task, const time_window& w) {
  std::string line = task.name + ": time limit " + seconds_text(task.time_limit);
  // Built before the early returns because every form of the line ends with it.
  const std::string margin = "; time-outs must run past " + seconds_text(w.margin);
  if (!task.no_window_reason.empty()) return line + ", no window recorded: " + task.no_window_reason + margin;
  if (!w.recorded) return line + ", no window recorded" + margin;
  line += ", window " + seconds_text(w.lower);
  if (w.lower_by != nullptr) {
    line += " (" + figure_text(*w.lower_by) + ", " + seconds_text(w.lower_by->seconds) + " x " +
            number_text(task.ac_to_time_limit) + ")";
  }
  line += " to " + seconds_text(w.upper);
  if (w.upper_by != nullptr) {
    line += " or more (" + figure_text(*w.upper_by) + " still running at " + seconds_text(w.upper_by->seconds) +
            ", / " + number_text(task.time_limit_to_tle) + ")";
  }
  line += w.least_fit > w.most_fit ? "; no limit fits with room x" + number_text(room)
                                   : "; with room x" + number_text(room) + " these fit: " +
                                         seconds_text(w.least_fit) + " to " + seconds_text(w.most_fit);
  // derived is positive only where window_of found a slowest accepted figure, so the pointer is
  // set here.
  if (w.derived > 0) {
    line += "; a judge deriving it on the machine of the record: " + seconds_text(w.slowest_accepted->seconds) +
            " x " + number_text(w.time_multiplier) + ", so " + seconds_text(w.derived);
    // derived is in whole seconds, so a limit such as 1.5 s always gets this remark.
    if (w.derived != task.time_limit) line += ", not the limit";
  }
  return line + margin;
}

}  // namespace runner
