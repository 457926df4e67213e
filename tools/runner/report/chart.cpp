// Growth charts; see chart.h. The document is built as text: a fixed page
// with the plot area inside margins for the labels, two log10 axes spanning
// whole decades around the data, and the marks drawn in page units.
#include "report/chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "report/escaped.h"
#include "task/counted.h"
#include "task/formatted.h"

namespace chart {

namespace {

using markup::escaped;
using runner::counted;
using runner::formatted;

// Page and plot area in SVG user units; y grows downwards.
constexpr double page_width = 640, page_height = 400;
constexpr double plot_left = 76, plot_right = 620, plot_top = 44, plot_bottom = 336;
// Wider ranges than this many decades label every second (third, ...) one.
constexpr int max_labels = 8;

void check_runs(const std::vector<timing>& runs) {
  for (const timing& r : runs) {
    if (!(std::isfinite(r.size) && r.size >= 1 && std::isfinite(r.seconds) && r.seconds >= 0)) {
      throw std::invalid_argument("a run needs a finite size >= 1 and a finite time >= 0");
    }
  }
}

// Page coordinate, to a tenth of a unit.
std::string at(double v) { return formatted("%.1f", v); }

// A log10 axis over the whole decades lo..hi (lo < hi), mapped linearly onto
// the page interval from..to (to < from for the upward time axis).
struct axis {
  int lo, hi;
  double from, to;

  double place(double log_value) const {
    return from + (log_value - lo) / (hi - lo) * (to - from);
  }
  // Decades that get a grid line and a label: lo, lo + step, ... up to hi.
  int step() const { return std::max(1, (hi - lo + max_labels - 1) / max_labels); }
};

axis decades_around(double min_log, double max_log, double from, double to) {
  int lo = static_cast<int>(std::floor(min_log));
  int hi = static_cast<int>(std::ceil(max_log));
  if (hi == lo) ++hi;
  return {lo, hi, from, to};
}

// "1", "10", "100", then "1e3", "1e4", ...
std::string size_label(int decade) {
  if (decade >= 0 && decade < 3) return decade == 0 ? "1" : decade == 1 ? "10" : "100";
  return "1e" + std::to_string(decade);
}

// "1 ns" up to "100 s" in the unit that keeps the number at 1, 10 or 100;
// "1e-12 s", "1e3 s" outside that range.
std::string time_label(int decade) {
  static const char* const units[] = {"ns", "\u00b5s", "ms", "s"};
  if (decade < -9 || decade > 2) return "1e" + std::to_string(decade) + " s";
  int unit = (decade + 9) / 3;
  return size_label(decade + 9 - 3 * unit) + " " + units[unit];
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t m = values.size() / 2;
  return values.size() % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2;
}

}  // namespace

growth_fit fit_growth(const std::vector<timing>& runs, double floor_seconds) {
  check_runs(runs);
  std::map<double, double> slowest;  // size -> slowest time
  for (const timing& r : runs) {
    auto [it, fresh] = slowest.try_emplace(r.size, r.seconds);
    if (!fresh) it->second = std::max(it->second, r.seconds);
  }
  growth_fit fit;
  for (const timing& r : runs) fit.time_outs += r.timed_out ? 1 : 0;
  if (fit.time_outs > 0) return fit;
  std::vector<std::pair<double, double>> points;  // (ln size, ln capped time), descending
  double cap = std::numeric_limits<double>::infinity();
  for (auto it = slowest.rbegin(); it != slowest.rend(); ++it) {
    cap = std::min(cap, it->second);
    // Capped times never rise as the size falls: the first one under the
    // floor ends the fitted sizes.
    if (!(cap > 0 && cap >= floor_seconds)) break;
    fit.sizes.push_back(it->first);
    points.emplace_back(std::log(it->first), std::log(cap));
  }
  std::reverse(fit.sizes.begin(), fit.sizes.end());
  std::vector<double> slopes;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double dx = points[i].first - points[j].first;
      // Distinct sizes a hair apart can share a logarithm.
      if (dx > 0) slopes.push_back((points[i].second - points[j].second) / dx);
    }
  }
  if (!slopes.empty()) fit.exponent = median(slopes);
  return fit;
}

std::optional<double> growth_exponent(const std::vector<timing>& runs, double floor_seconds) {
  return fit_growth(runs, floor_seconds).exponent;
}

std::string growth_chart_svg(const std::string& title, const std::vector<timing>& runs,
                             double limit_seconds) {
  if (!(std::isfinite(limit_seconds) && limit_seconds >= 0)) {
    throw std::invalid_argument("a chart's limit is finite and >= 0");
  }
  const bool limited = limit_seconds > 0;
  // Where a run is drawn: a time-out on the limit line when there is one.
  auto drawn_seconds = [&](const timing& r) { return r.timed_out && limited ? limit_seconds : r.seconds; };
  const growth_fit fit = fit_growth(runs);  // also checks the runs
  // The run whose time stands for each fitted size: the first slowest one.
  std::map<double, std::size_t> fitted_run;
  for (double size : fit.sizes) fitted_run[size] = runs.size();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    auto it = fitted_run.find(runs[i].size);
    if (it != fitted_run.end() &&
        (it->second == runs.size() || runs[i].seconds > runs[it->second].seconds)) {
      it->second = i;
    }
  }

  std::vector<double> log_sizes, log_times;  // log10, runs with a time above 0
  double min_log_size = 0, max_log_size = 1;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    double s = std::log10(runs[i].size);
    min_log_size = i == 0 ? s : std::min(min_log_size, s);
    max_log_size = i == 0 ? s : std::max(max_log_size, s);
    if (drawn_seconds(runs[i]) > 0) {
      log_sizes.push_back(s);
      log_times.push_back(std::log10(drawn_seconds(runs[i])));
    }
  }
  if (limited) log_times.push_back(std::log10(limit_seconds));
  axis x = decades_around(min_log_size, max_log_size, plot_left, plot_right);
  // The time axis starts a decade below the fastest run that took any time
  // (strictly below it, even at a whole decade), so a time of 0, drawn on the
  // bottom axis, stays apart from every other run.
  axis y{-3, 0, plot_bottom, plot_top};
  if (!log_times.empty()) {
    auto [fastest, slowest] = std::minmax_element(log_times.begin(), log_times.end());
    y.lo = static_cast<int>(std::ceil(*fastest)) - 1;
    y.hi = static_cast<int>(std::ceil(*slowest));
  }

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + at(page_width) + "\" height=\"" +
         at(page_height) + "\" viewBox=\"0 0 " + at(page_width) + " " + at(page_height) +
         "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  svg += "<title>" + escaped(title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + at(page_width) + "\" height=\"" + at(page_height) +
         "\" fill=\"white\"/>\n";
  svg += "<text x=\"" + at(page_width / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">" +
         escaped(title) + "</text>\n";

  // Grid lines and labels at the labelled decades, then the axes on top.
  for (int d = x.lo; d <= x.hi; d += x.step()) {
    std::string px = at(x.place(d));
    svg += "<line x1=\"" + px + "\" y1=\"" + at(plot_top) + "\" x2=\"" + px + "\" y2=\"" +
           at(plot_bottom) + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<text x=\"" + px + "\" y=\"" + at(plot_bottom + 16) + "\" text-anchor=\"middle\">" +
           size_label(d) + "</text>\n";
  }
  for (int d = y.lo; d <= y.hi; d += y.step()) {
    std::string py = at(y.place(d));
    svg += "<line x1=\"" + at(plot_left) + "\" y1=\"" + py + "\" x2=\"" + at(plot_right) +
           "\" y2=\"" + py + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<text x=\"" + at(plot_left - 6) + "\" y=\"" + at(y.place(d) + 4) +
           "\" text-anchor=\"end\">" + time_label(d) + "</text>\n";
  }
  svg += "<rect x=\"" + at(plot_left) + "\" y=\"" + at(plot_top) + "\" width=\"" +
         at(plot_right - plot_left) + "\" height=\"" + at(plot_bottom - plot_top) +
         "\" fill=\"none\" stroke=\"black\"/>\n";
  svg += "<text x=\"" + at((plot_left + plot_right) / 2) + "\" y=\"" + at(page_height - 14) +
         "\" text-anchor=\"middle\">input size n</text>\n";
  svg += "<text x=\"16\" y=\"" + at((plot_top + plot_bottom) / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
         at((plot_top + plot_bottom) / 2) + ")\">CPU time</text>\n";

  if (limited) {
    const std::string py = at(y.place(std::log10(limit_seconds)));
    svg += "<line class=\"limit\" x1=\"" + at(plot_left) + "\" y1=\"" + py + "\" x2=\"" + at(plot_right) +
           "\" y2=\"" + py + "\" stroke=\"#c0392b\" stroke-width=\"1.5\"/>\n";
    svg += "<text x=\"" + at(plot_right - 4) + "\" y=\"" + at(y.place(std::log10(limit_seconds)) - 4) +
           "\" text-anchor=\"end\" fill=\"#c0392b\">limit " + formatted("%.3g", limit_seconds) + " s</text>\n";
  }

  // Reference lines log t = ym + k (log n - xm), cut to the plot area, through
  // the runs (the limit is no run).
  if (limited) log_times.pop_back();
  if (!log_times.empty()) {
    double xm = median(log_sizes), ym = median(log_times);
    for (int k : {1, 2}) {
      double x0 = std::max<double>(x.lo, xm + (y.lo - ym) / k);
      double x1 = std::min<double>(x.hi, xm + (y.hi - ym) / k);
      if (!(x0 < x1)) continue;
      svg += "<line x1=\"" + at(x.place(x0)) + "\" y1=\"" + at(y.place(ym + k * (x0 - xm))) +
             "\" x2=\"" + at(x.place(x1)) + "\" y2=\"" + at(y.place(ym + k * (x1 - xm))) +
             "\" stroke=\"#b0b0b0\" stroke-dasharray=\"5 4\"/>\n";
    }
  }

  for (std::size_t i = 0; i < runs.size(); ++i) {
    const timing& r = runs[i];
    const double shown = drawn_seconds(r);
    double py = shown > 0 ? y.place(std::log10(shown)) : y.from;
    if (r.timed_out) {
      const double px = x.place(std::log10(r.size));
      svg += "<path class=\"time-out\" d=\"M" + at(px - 4) + " " + at(py - 4) + "L" + at(px + 4) + " " +
             at(py + 4) + "M" + at(px - 4) + " " + at(py + 4) + "L" + at(px + 4) + " " + at(py - 4) +
             "\" stroke=\"#c0392b\" stroke-width=\"2\"><title>n = " + formatted("%.15g", r.size) +
             ", time-out, stopped at " + formatted("%.3g", r.seconds) + " s</title></path>\n";
      continue;
    }
    auto it = fitted_run.find(r.size);
    bool fitted = it != fitted_run.end() && it->second == i;
    svg += "<circle cx=\"" + at(x.place(std::log10(r.size))) + "\" cy=\"" + at(py) +
           "\" r=\"3.5\" " +
           (fitted ? "fill=\"#1f5fa8\"" : "fill=\"none\" stroke=\"#1f5fa8\"") + "><title>n = " +
           formatted("%.15g", r.size) + ", " + formatted("%.3g", r.seconds) + " s</title></circle>\n";
  }

  std::vector<std::string> legend;
  if (runs.empty()) {
    legend.push_back("no runs");
  } else if (fit.time_outs > 0) {
    legend.push_back("not fitted: " + counted(fit.time_outs, "time-out") + " of " + counted(runs.size(), "run"));
    legend.push_back(std::string("a time-out's time is only where it was stopped; crosses: time-outs") +
                     (limited ? ", on the limit" : ""));
  } else {
    legend.push_back(fit.exponent ? formatted("time ~ n^%.2f", *fit.exponent) : "too fast to fit");
    const std::string rule = "slowest test per size, capped by larger sizes', \u2265 " +
                             formatted("%g", noise_floor_seconds * 1000) + " ms";
    legend.push_back(
        fit.exponent ? "fitted: n = " + formatted("%.15g", fit.sizes.front()) + ".." +
                           formatted("%.15g", fit.sizes.back()) + ", " +
                           counted(fit.sizes.size(), "size") + " (" + rule + ")"
                     : "fitted: " + counted(fit.sizes.size(), "size") + ", 2 needed (" + rule + ")");
    legend.push_back("slope: median over pairs of fitted sizes; filled: fitted; dashed: n^1, n^2");
  }
  for (std::size_t k = 0; k < legend.size(); ++k) {
    svg += "<text x=\"" + at(plot_left + 8) + "\" y=\"" + at(plot_top + 16 + 14 * k) + "\"" +
           (k == 0 ? " font-size=\"13\"" : " font-size=\"10\" fill=\"#606060\"") + ">" + legend[k] + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace chart
