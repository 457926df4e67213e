// Growth charts for the runner's report: how a program's CPU time grows with
// its input size, as a fitted exponent and as a standalone SVG document
// (log-log axes, one dot per run), written as plain text with no plotting
// dependency.
//
// Cost: O(r log r) time and O(r) memory for r runs; the document is a few
// hundred bytes per run. Tested by tests/chart_test.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One run of a program: its input size n (finite, >= 1) and its CPU time in
// seconds (finite, >= 0). Both functions throw std::invalid_argument for a
// run outside these bounds.
struct timing {
  double size;
  double seconds;
};

// Runs faster than this are mostly start-up cost and say little about growth.
inline constexpr double noise_floor_seconds = 0.01;

// Least-squares slope of log(seconds) against log(size) over the runs whose
// time is at least `floor_seconds` (and above 0, which has no logarithm):
// about 1 for linear growth, 2 for quadratic. nullopt when fewer than two
// such runs with distinct sizes exist.
std::optional<double> growth_exponent(const std::vector<timing>& runs,
                                      double floor_seconds = noise_floor_seconds);

// A complete SVG document of 640 x 400 user units: log-log axes with decade
// ticks labelled "1", "10", "100", "1e3", ... for sizes and "1 ms", "10 ms",
// "1 s", ... for times; one circle per run, in the order of `runs` (hollow
// when below noise_floor_seconds, so left out of the fit; a time of 0 sits on
// the bottom axis, below every other run); faint dashed reference lines of slope 1 and 2 through the
// median point; the title; and a legend line "time ~ n^1.02" with the fitted
// exponent, or "too fast to fit". No runs give the axes and the note
// "no runs". The title is XML-escaped and may hold any text.
std::string growth_chart_svg(const std::string& title, const std::vector<timing>& runs);
