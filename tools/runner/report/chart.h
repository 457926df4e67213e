// Growth charts for the runner's report: how a program's CPU time grows with
// its input size, as a fitted exponent and as a standalone SVG document
// (log-log axes, one dot per run), written as plain text with no plotting
// dependency.
//
// The fit is built to survive the noise of a shared machine, where a run can
// only ever be slowed down: one run at n = 1 recorded at 0.1 s must not turn
// a quadratic program's exponent into 0.02, as a least-squares line through
// every run did. Each size counts once, with its slowest test (tests of one
// size differ in shape, and the growth that matters is the worst case's: a
// counter is quadratic on random values, near linear on equal ones); a size
// that took longer than some larger size is capped at that larger size's
// time (growing inputs do not get faster; a slower small run is load); sizes
// still under the noise floor are start-up, not growth, and are left out;
// and the slope is the median of the slopes between every two fitted sizes
// (Theil-Sen), which one wild size cannot drag far while most pairs agree.
//
// Cost: O(r log r + k^2) time and O(r + k^2) memory for r runs of k
// distinct fitted sizes; the document is a few hundred bytes per run.
// Tested by tests/chart_test.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace chart {

// One run of a program: its input size n (finite, >= 1) and its CPU time in
// seconds (finite, >= 0); a time-out's time is where it was stopped. Both
// functions throw std::invalid_argument for a run outside these bounds.
struct timing {
  double size;
  double seconds;
  bool timed_out = false;
};

// Runs faster than this are mostly start-up cost and say little about growth.
inline constexpr double noise_floor_seconds = 0.01;

// The fit, step by step: for each distinct size its slowest time; going down
// from the largest size, each time capped by the least of the larger sizes'
// times; the sizes whose capped time is above 0 and at least
// `floor_seconds` (these are all sizes from some n up, as capped times never
// fall as n grows); then the median of the slopes of ln(time) against
// ln(size) between every two of them (of the two middle slopes' mean for an
// even count). About 1 for linear growth, 2 for quadratic. No exponent when
// fewer than two sizes are fitted, and none from a series with a time-out:
// its time says only that the run went past the limit, and the growth
// fitted to the others would be the growth of the sizes that stayed under
// it (a quadratic program's runs to 10^4 with its time-outs above fit
// n^0.3).
struct growth_fit {
  std::optional<double> exponent;
  std::vector<double> sizes;  // the fitted sizes, ascending; none with a time-out
  std::size_t time_outs = 0;  // runs with timed_out
};
growth_fit fit_growth(const std::vector<timing>& runs, double floor_seconds = noise_floor_seconds);

// fit_growth(runs, floor_seconds).exponent.
std::optional<double> growth_exponent(const std::vector<timing>& runs,
                                      double floor_seconds = noise_floor_seconds);

// A complete SVG document of 640 x 400 user units: log-log axes with decade
// ticks labelled "1", "10", "100", "1e3", ... for sizes and "1 ms", "10 ms",
// "1 s", ... for times; one circle per run that did not time out, in the
// order of `runs` (filled
// when its time is the one fitted for its size: the first slowest time of a
// fitted size; hollow otherwise; a time of 0 sits on the bottom axis, below
// every other run); faint dashed reference lines of slope 1 and 2 through
// the median point; the title; and a legend: "time ~ n^1.02" with the fitted
// exponent, or "too fast to fit", then one line naming what was fitted
// ("fitted: n = 1000..30000, 6 sizes (slowest test per size, capped by larger
// sizes', >= 10 ms)", with a real >= sign) or how few sizes were, then one
// line with the slope rule and the marks. No runs give
// the axes and the note "no runs". The title is XML-escaped and may hold any
// text.
// With `limit_seconds` above 0 the time axis reaches it and a red line
// labelled "limit 2 s" marks it; each time-out is a red cross (a <path> of
// class "time-out", not a circle) on that line, whatever its time, and the
// legend says that the series, having time-outs, is not fitted. Without a
// limit a time-out's cross sits at its own time.
std::string growth_chart_svg(const std::string& title, const std::vector<timing>& runs,
                             double limit_seconds = 0);

}  // namespace chart
