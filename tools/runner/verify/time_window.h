// The window a task's time limit must lie in, from the manifest's timing
// lines alone (manifest.h), as a jury reads it off its judge builds.
//
// Two kinds of submission bound it. One that may not time out anywhere (its
// rule permits no TLE: accepted, wrong answer, run-time error) bounds it from
// below: the limit must be at least its slowest time times ac_to_time_limit.
// A required time-out bounds it from above: the limit times
// time_limit_to_tle must stay under the CPU time it still runs at. Both are
// the 2025-09 format's inference rule. On top of it comes the room: the limit
// is at least `room` times the lower end and at most the upper end divided by
// `room`, so that a judge that much faster or slower than the machine of the
// record still puts every submission in its folder. A legacy judge that
// derives its limit also runs time-outs to a second past it, which bounds
// the limit from above as well.
//
// `runner --time-limits` writes the timing lines (time_limits.h); the main
// job, the packages and their test read them, so no fresh timing ever
// changes a package. Linear in the number of programs and timing lines.
// Tested by tests/time_window_test.cpp; tests/package_test.cpp checks the
// packages' limits against the same lines with its own arithmetic.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"

namespace runner {

// How much faster or slower than the recorded machine a judge may be.
constexpr double room = 1.25;

// True when program `p` may not time out anywhere: its figure bounds the
// limit from below.
bool bounds_limit(const task_manifest& task, std::size_t p);

// True when program `p` must time out somewhere and the manifest does not
// say it is stopped by the wall clock (`untimed`): its figure bounds the
// limit from above.
bool times_out_on_cpu(const task_manifest& task, std::size_t p);

// The index in task.tests of the test that timing line `t` names;
// task.tests.size() when the manifest has no such test.
std::size_t test_of(const task_manifest& task, const timing_line& t);

// The hash a timing line keeps of its test's input.
std::string input_digest(const std::string& input);

// `v` rounded down to three significant digits, as the legacy factors are
// written: the product with them then never passes what it aims at.
double three_digits_down(double v);

struct time_window {
  bool recorded = false;      // the manifest has timing lines
  double resolution = 1;      // seconds; limits are multiples of it
  double lower = 0;           // slowest bounding time x ac_to_time_limit; 0: none bounds it
  double upper = std::numeric_limits<double>::infinity();  // least reach / time_limit_to_tle
  double reach = std::numeric_limits<double>::infinity();  // the least CPU time a time-out ran to
  const timing_line* lower_by = nullptr;  // the figures at each end
  const timing_line* upper_by = nullptr;
  // The multiples of `resolution` inside the window with room; none fits
  // when least_fit > most_fit.
  double least_fit = 0, most_fit = std::numeric_limits<double>::infinity();
  // The legacy layout's factors, and the limit a judge that derives it from
  // the slowest accepted figure sets: time_multiplier is the manifest's limit
  // over that figure, time_safety_margin what keeps the judge's margin check
  // inside the reach with room.
  const timing_line* slowest_accepted = nullptr;
  double time_multiplier = 0, time_safety_margin = 0, derived = 0;
  // How far every time-out must run in the main job: past the 2025-09
  // judges' limit x time_limit_to_tle and a deriving judge's margin.
  double margin = 0;
};

// The window of the manifest's timing lines. Without any, only the margin
// is set, from the manifest's limit.
time_window window_of(const task_manifest& task);

// One paragraph per fault of the record: no record and no reason, a
// submission with no figure or a figure of no submission, a figure whose
// test is gone or whose input changed (`tests`: the task's tests in
// manifest order, made), and a limit outside the window's room or not a
// multiple of the resolution. Each says what to do.
std::vector<std::string> window_failures(const task_manifest& task, const time_window& w,
                                         const std::vector<test_case>& tests);

// "mex_scan: time limit 2 s, window 0.35 s .. 2.5 s or more (...); limits
// that fit: 1 s to 2 s; a judge deriving it: ...": one line for the main
// job and for --time-limits.
std::string window_line(const task_manifest& task, const time_window& w);

// "2 s", "0.352 s": seconds as the lines above write them.
std::string seconds_text(double s);

}  // namespace runner
