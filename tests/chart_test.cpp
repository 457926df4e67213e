// The growth charts (tools/runner/report/chart.h): fitted exponents of exact power
// laws, the noise floor and the cases with nothing to fit; noisy runs (a slow
// small run, one slow size among many) and faster shapes beside the slowest
// test of a size that must not move the exponent far; which sizes are fitted; the SVG document's structure
// (balanced tags, one circle per run, escaped text, every coordinate on the
// page), the placement of the dots and of the reference lines, the axis
// labels, the legend and its account of the fit; the limit line, the time-outs
// drawn on it, and no fit from a series with time-outs.
#include "report/chart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using chart::fit_growth;
using chart::growth_chart_svg;
using chart::growth_exponent;
using chart::growth_fit;
using chart::timing;

std::vector<timing> runs_of(const std::vector<double>& sizes,
                            const std::function<double(double)>& seconds) {
  std::vector<timing> runs;
  for (double n : sizes) runs.push_back({n, seconds(n)});
  return runs;
}

const std::vector<double> decades = {1e3, 3e3, 1e4, 3e4, 1e5, 3e5, 1e6};

TEST(GrowthExponent, ExactPowerLaws) {
  struct Case {
    const char* name;
    std::vector<double> sizes;
    std::function<double(double)> seconds;
    double lo, hi;  // the exponent lies in [lo, hi]
  };
  const std::vector<Case> cases = {
      {"linear", decades, [](double n) { return 1e-5 * n; }, 1 - 1e-9, 1 + 1e-9},
      {"quadratic", {100, 200, 400, 800, 1600}, [](double n) { return 1e-6 * n * n; }, 2 - 1e-9,
       2 + 1e-9},
      {"n^1.5", decades, [](double n) { return 1e-6 * std::pow(n, 1.5); }, 1.5 - 1e-9,
       1.5 + 1e-9},
      // n log n over 10^3..10^6 bends a little above 1: 1 + 1 / ln n on average.
      {"n log n", decades, [](double n) { return 2e-6 * n * std::log(n); }, 1.05, 1.15},
      // n 2^n looks steeper than any fixed power over a narrow range of n.
      {"n 2^n", {12, 14, 16, 18, 20}, [](double n) { return 1e-6 * n * std::exp2(n); }, 8, 20},
  };
  for (const Case& c : cases) {
    std::optional<double> e = growth_exponent(runs_of(c.sizes, c.seconds));
    ASSERT_TRUE(e.has_value()) << c.name;
    EXPECT_GE(*e, c.lo) << c.name;
    EXPECT_LE(*e, c.hi) << c.name;
  }
}

TEST(GrowthExponent, RunsUnderTheFloorAreLeftOut) {
  // Start-up cost dominates the small runs: 5 ms whatever the size.
  std::vector<timing> runs = {{10, 0.005}, {100, 0.005}, {1000, 0.005}};
  for (double n : {1e5, 1e6, 1e7}) runs.push_back({n, 1e-7 * n});  // 10 ms .. 1 s
  EXPECT_NEAR(*growth_exponent(runs), 1.0, 1e-9);
  EXPECT_LT(*growth_exponent(runs, 0), 0.8);          // every run counts: flattened
  EXPECT_NEAR(*growth_exponent(runs, 0.05), 1.0, 1e-9);  // 0.1 s and 1 s only
  EXPECT_FALSE(growth_exponent(runs, 0.5).has_value());  // 1 s alone
  // The floor itself is kept.
  EXPECT_NEAR(*growth_exponent({{1, 0.01}, {4, 0.04}}), 1.0, 1e-9);
}

// Sizes and times like those of the quadratic counter's tests, less start-up:
// small tests take no measurable time, large ones 1e-9 n^2 seconds.
std::vector<timing> quadratic_set() {
  std::vector<timing> runs;
  for (double n : {1, 2, 5, 10, 12, 14, 16, 18, 20, 20, 20, 22, 24, 30}) runs.push_back({n, 0});
  for (double n : {1000, 3000, 5000, 10000, 20000, 30000, 30000}) runs.push_back({n, 1e-9 * n * n});
  return runs;
}

// A run can only be slowed by the machine's load; one slow run, the
// kind a busy machine hands out, must not move the exponent far.
TEST(GrowthExponent, OneNoisyRunCannotThrowIt) {
  struct Case {
    const char* name;
    std::vector<timing> runs;
    double lo, hi;
  };
  std::vector<Case> cases;
  {
    std::vector<timing> runs = quadratic_set();
    runs[0].seconds = 0.1;  // n = 1 at 0.1 s: least squares made this 0.02
    cases.push_back({"quadratic, slow n = 1", runs, 2 - 1e-9, 2 + 1e-9});
  }
  {
    // Only three large sizes clear the floor; the slow n = 1 is a fourth.
    std::vector<timing> runs = {{1, 0.1}, {10, 0}, {100, 0}, {1e4, 0.1}, {2e4, 0.4}, {3e4, 0.9}};
    cases.push_back({"quadratic, three sizes and a slow n = 1", runs, 2 - 1e-9, 2 + 1e-9});
  }
  {
    // Tests of another shape beside each size, far faster (equal values
    // in a counter): the slowest test of each size stands for it.
    std::vector<timing> runs = quadratic_set();
    for (const timing& t : quadratic_set()) runs.push_back({t.size, t.seconds / 50});
    cases.push_back({"quadratic, a faster shape beside each size", runs, 2 - 1e-9, 2 + 1e-9});
  }
  {
    std::vector<timing> runs = runs_of(decades, [](double n) { return 1e-7 * n; });
    runs.insert(runs.begin(), {1, 0.5});
    runs[1].seconds = 0.5;  // n = 1000 slowed from 0.1 ms to 0.5 s
    cases.push_back({"linear, slow small sizes", runs, 1 - 1e-9, 1 + 1e-9});
  }
  {
    std::vector<timing> runs = runs_of(decades, [](double n) { return 1e-5 * n; });
    runs[3].seconds *= 5;  // n = 3e4 five times too slow, above the next size
    cases.push_back({"linear, one slow size in the middle", runs, 0.95, 1.05});
  }
  {
    std::vector<timing> runs = runs_of(decades, [](double n) { return 1e-5 * n; });
    runs.back().seconds *= 3;  // the largest size: nothing larger to cap it
    cases.push_back({"linear, slow largest size", runs, 0.95, 1.1});
  }
  for (const Case& c : cases) {
    std::optional<double> e = growth_exponent(c.runs);
    ASSERT_TRUE(e.has_value()) << c.name;
    EXPECT_GE(*e, c.lo) << c.name;
    EXPECT_LE(*e, c.hi) << c.name;
  }
}

TEST(GrowthExponent, FittedSizes) {
  struct Case {
    std::vector<timing> runs;
    std::vector<double> sizes;
  };
  const std::vector<Case> cases = {
      {quadratic_set(), {5000, 10000, 20000, 30000}},
      // n = 1 is capped at n = 10's 0 s; of the two tests of 100 the slower
      // stands for it, and a faster one under the floor does not hide it.
      {{{1, 0.1}, {10, 0}, {100, 0.02}, {100, 0.001}, {1000, 0.2}}, {100, 1000}},
      {{{1, 0.1}, {10, 0}, {100, 0.005}, {100, 0.001}, {1000, 0.2}}, {1000}},
      {{{1, 0.1}, {10, 0}, {100, 0.02}, {1000, 0.2}, {1000, 0.3}}, {100, 1000}},
      // A fast larger size caps every smaller one: the fitted sizes are all
      // those from some n up.
      {{{100, 0.05}, {1000, 0.005}, {1e4, 0.5}, {1e5, 5}}, {1e4, 1e5}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    growth_fit fit = fit_growth(c.runs);
    EXPECT_EQ(fit.sizes, c.sizes) << c.runs.size() << " runs";
    EXPECT_EQ(fit.exponent.has_value(), c.sizes.size() >= 2);
  }
}

TEST(GrowthExponent, NothingToFit) {
  const std::vector<std::vector<timing>> cases = {
      {},
      {{1000, 1.0}},
      {{1000, 1.0}, {1000, 2.0}, {1000, 3.0}},  // no spread in size
      {{3, 0.2}, {3, 0.3}, {3, 0.4}},           // sizes whose mean rounds off ln 3
      {{10, 0.001}, {100, 0.002}, {1000, 0.003}},
      {{10, 0.001}, {1e6, 0.5}},  // one run above the floor
  };
  for (const std::vector<timing>& runs : cases) {
    EXPECT_FALSE(growth_exponent(runs).has_value()) << runs.size() << " runs";
  }
  // A time of 0 has no logarithm, so it never counts, even with no floor.
  EXPECT_FALSE(growth_exponent({{10, 0}, {100, 0}, {1000, 0.5}}, 0).has_value());
  EXPECT_NEAR(*growth_exponent({{10, 0}, {100, 0.1}, {1000, 1}}, 0), 1.0, 1e-9);
}

TEST(GrowthExponent, RunsOutsideTheBoundsAreRejected) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (timing bad : std::vector<timing>{
           {0, 1}, {0.5, 1}, {-3, 1}, {nan, 1}, {inf, 1}, {10, -1e-9}, {10, nan}, {10, inf}}) {
    std::vector<timing> runs = {{10, 0.1}, bad, {100, 1}};
    EXPECT_THROW(growth_exponent(runs), std::invalid_argument) << bad.size << " " << bad.seconds;
    EXPECT_THROW(growth_chart_svg("t", runs), std::invalid_argument)
        << bad.size << " " << bad.seconds;
  }
}

// ---- the SVG document ----

// The name and attributes of one element's opening tag.
struct element {
  std::string name;
  std::map<std::string, std::string> attributes;
  double number(const std::string& key) const { return std::stod(attributes.at(key)); }
};

// Reads every tag of `svg` in order, checking that each opened element is
// closed in nesting order and that text holds no bare '<' or '&' outside an
// entity; returns the opening tags. Records a test failure otherwise.
std::vector<element> parse(const std::string& svg) {
  std::vector<element> elements;
  std::vector<std::string> open;
  std::size_t i = 0;
  if (svg.rfind("<?xml ", 0) == 0) i = svg.find("?>") + 2;
  while (i < svg.size()) {
    if (svg[i] == '&') {
      std::size_t end = svg.find(';', i);
      std::string entity = svg.substr(i, end == std::string::npos ? 8 : end - i + 1);
      EXPECT_TRUE(entity == "&amp;" || entity == "&lt;" || entity == "&gt;" ||
                  entity == "&quot;" || entity == "&apos;")
          << "stray & at " << i;
      ++i;
      continue;
    }
    if (svg[i] != '<') {
      ++i;
      continue;
    }
    std::size_t end = svg.find('>', i);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated tag at " << i;
      break;
    }
    std::string tag = svg.substr(i + 1, end - i - 1);
    EXPECT_EQ(tag.find('<'), std::string::npos) << "'<' inside the tag at " << i;
    i = end + 1;
    if (tag[0] == '/') {
      EXPECT_FALSE(open.empty()) << "</" << tag << "> closes nothing";
      if (open.empty()) continue;
      EXPECT_EQ(tag.substr(1), open.back());
      open.pop_back();
      continue;
    }
    bool self_closing = tag.back() == '/';
    if (self_closing) tag.pop_back();
    element e;
    std::size_t p = tag.find_first_of(" \n");
    e.name = tag.substr(0, p);
    while (p != std::string::npos && (p = tag.find_first_not_of(" \n", p)) != std::string::npos) {
      std::size_t eq = tag.find("=\"", p);
      std::size_t close = tag.find('"', eq + 2);
      if (eq == std::string::npos || close == std::string::npos) {
        ADD_FAILURE() << "malformed attribute in <" << tag << ">";
        break;
      }
      e.attributes[tag.substr(p, eq - p)] = tag.substr(eq + 2, close - eq - 2);
      p = close + 1;
    }
    if (!self_closing) open.push_back(e.name);
    elements.push_back(e);
  }
  EXPECT_TRUE(open.empty()) << open.size() << " elements left open";
  EXPECT_TRUE(!elements.empty() && elements[0].name == "svg");
  return elements;
}

std::vector<element> named(const std::vector<element>& elements, const std::string& name) {
  std::vector<element> out;
  for (const element& e : elements) {
    if (e.name == name) out.push_back(e);
  }
  return out;
}

const std::vector<std::vector<timing>> shapes = {
    {},
    {{1000, 0.25}},
    {{1, 0}, {1, 0}},  // all zero: the default time range
    runs_of(decades, [](double n) { return 1e-5 * n; }),
    runs_of({1, 10, 100, 1e3, 1e4}, [](double n) { return 1e-9 * n * n; }),  // 1 ns .. 100 ms
    {{10, 0}, {100, 0.003}, {1e4, 0.02}, {1e6, 3}},
    {{1, 1e-300}, {1e300, 1e300}},  // hundreds of decades on both axes
    {{5, 0.5}, {5, 0.5}, {5, 0.5}},  // one point
};

TEST(GrowthChart, IsAWellFormedDocumentWithEveryMarkOnThePage) {
  for (const std::vector<timing>& runs : shapes) {
    std::string svg = growth_chart_svg("chart", runs);
    SCOPED_TRACE(svg);
    std::vector<element> elements = parse(svg);
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0].attributes["viewBox"], "0 0 640.0 400.0");
    EXPECT_EQ(named(elements, "circle").size(), runs.size());
    for (const element& e : elements) {
      for (const char* key : {"x", "cx", "x1", "x2"}) {
        if (!e.attributes.count(key)) continue;
        EXPECT_GE(e.number(key), 0) << e.name << " " << key;
        EXPECT_LE(e.number(key), 640) << e.name << " " << key;
      }
      for (const char* key : {"y", "cy", "y1", "y2"}) {
        if (!e.attributes.count(key)) continue;
        EXPECT_GE(e.number(key), 0) << e.name << " " << key;
        EXPECT_LE(e.number(key), 400) << e.name << " " << key;
      }
    }
    EXPECT_EQ(svg.back(), '\n');
  }
}

TEST(GrowthChart, TitleIsEscaped) {
  std::string svg = growth_chart_svg("a<b> & \"c\" 'd' </svg>", {{10, 1}, {100, 2}});
  parse(svg);
  const std::string escaped = "a&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &lt;/svg&gt;";
  EXPECT_NE(svg.find("<title>" + escaped + "</title>"), std::string::npos);
  EXPECT_NE(svg.find(">" + escaped + "</text>"), std::string::npos);
  EXPECT_EQ(svg.find("a<b"), std::string::npos);
}

TEST(GrowthChart, BiggerSizesGoRightAndLongerTimesGoUp) {
  // Sizes and times both rise, in shuffled order; one time of 0.
  std::vector<timing> runs = {{300, 0.004}, {1, 0}, {1e5, 2.5}, {20, 0.0001}, {4000, 0.09}};
  std::vector<element> circles = named(parse(growth_chart_svg("t", runs)), "circle");
  ASSERT_EQ(circles.size(), runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (std::size_t j = 0; j < runs.size(); ++j) {
      if (runs[i].size < runs[j].size) {
        EXPECT_LT(circles[i].number("cx"), circles[j].number("cx"));
      }
      if (runs[i].seconds < runs[j].seconds) {
        EXPECT_GT(circles[i].number("cy"), circles[j].number("cy"));
      }
    }
  }
  // The time of 0 lies on the bottom axis, the bottom edge of the plot frame.
  std::vector<element> rects = named(parse(growth_chart_svg("t", runs)), "rect");
  ASSERT_EQ(rects.size(), 2u);  // background, plot frame
  EXPECT_DOUBLE_EQ(circles[1].number("cy"), rects[1].number("y") + rects[1].number("height"));
  // Runs under the floor are hollow, the others filled.
  EXPECT_EQ(circles[0].attributes["fill"], "none");
  EXPECT_EQ(circles[1].attributes["fill"], "none");
  EXPECT_NE(circles[2].attributes["fill"], "none");
}

TEST(GrowthChart, ReferenceLinesHaveSlopesOneAndTwoThroughTheMedian) {
  // A decade has different lengths on the two axes, so the page slopes of
  // the two lines are compared with each other.
  std::vector<timing> runs = runs_of({100, 1000, 10000}, [](double n) { return 1e-5 * n; });
  std::vector<element> lines;
  std::vector<element> circles;
  for (const element& e : parse(growth_chart_svg("t", runs))) {
    if (e.name == "line" && e.attributes.count("stroke-dasharray")) lines.push_back(e);
    if (e.name == "circle") circles.push_back(e);
  }
  ASSERT_EQ(lines.size(), 2u);
  auto slope = [](const element& l) {
    return (l.number("y2") - l.number("y1")) / (l.number("x2") - l.number("x1"));
  };
  EXPECT_NEAR(slope(lines[1]) / slope(lines[0]), 2.0, 0.01);
  EXPECT_LT(slope(lines[0]), 0);  // rising on the page: y grows downwards
  // The data are linear, so the slope-1 line runs through every dot.
  for (const element& c : circles) {
    double along = lines[0].number("y1") +
                   slope(lines[0]) * (c.number("cx") - lines[0].number("x1"));
    EXPECT_NEAR(along, c.number("cy"), 0.2);
  }
}

TEST(GrowthChart, DecadeLabels) {
  std::vector<timing> runs = runs_of({1, 10, 100, 1e3, 1e4}, [](double n) { return 1e-4 * n; });
  std::vector<std::string> texts;
  std::string svg = growth_chart_svg("t", runs);
  for (std::size_t p = 0; (p = svg.find("\">", svg.find("<text", p))) != std::string::npos;) {
    p += 2;
    texts.push_back(svg.substr(p, svg.find('<', p) - p));
  }
  for (const char* label : {"1", "10", "100", "1e3", "1e4", "100 \u00b5s", "1 ms", "10 ms",
                            "100 ms", "1 s", "input size n", "CPU time"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  }
  // Far-off times step out of the named units; 16 decades label every other.
  std::string wide = growth_chart_svg("t", {{1, 2e-12}, {10, 5e3}});
  for (const char* label : {">1e-12 s<", ">1e-10 s<", ">10 ns<", ">1 \u00b5s<", ">1 s<", ">1e4 s<"}) {
    EXPECT_NE(wide.find(label), std::string::npos) << label;
  }
  for (const char* label : {">1e-11 s<", ">1 ns<", ">10 s<"}) {
    EXPECT_EQ(wide.find(label), std::string::npos) << label;
  }
}

TEST(GrowthChart, LegendGivesTheFittedExponentOrWhyNot) {
  struct Case {
    std::vector<timing> runs;
    std::string legend;
  };
  const std::vector<Case> cases = {
      {runs_of(decades, [](double n) { return 1e-5 * n; }), ">time ~ n^1.00<"},
      {runs_of({100, 200, 400}, [](double n) { return 1e-6 * n * n; }), ">time ~ n^2.00<"},
      {{{10, 0.001}, {100, 0.002}}, ">too fast to fit<"},
      {{{10, 0}}, ">too fast to fit<"},
      {{}, ">no runs<"},
  };
  for (const Case& c : cases) {
    std::string svg = growth_chart_svg("t", c.runs);
    EXPECT_NE(svg.find(c.legend), std::string::npos) << svg;
  }
}

TEST(GrowthChart, SaysWhatWasFittedAndFillsThoseRuns) {
  std::vector<timing> runs = quadratic_set();
  runs[0].seconds = 0.1;         // n = 1, slow: hollow
  runs.push_back({30000, 0.09});  // a faster test of the largest size: hollow
  const std::string svg = growth_chart_svg("t", runs);
  const std::string rule = "(slowest test per size, capped by larger sizes', \u2265 10 ms)";
  EXPECT_NE(svg.find(">time ~ n^2.00<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">fitted: n = 5000..30000, 4 sizes " + rule + "<"), std::string::npos)
      << svg;
  EXPECT_NE(svg.find(">slope: median over pairs of fitted sizes; filled: fitted; dashed: n^1, "
                     "n^2<"),
            std::string::npos);
  std::vector<element> circles = named(parse(svg), "circle");
  ASSERT_EQ(circles.size(), runs.size());
  std::vector<std::size_t> filled;
  for (std::size_t i = 0; i < circles.size(); ++i) {
    if (circles[i].attributes["fill"] != "none") filled.push_back(i);
  }
  // 5000, 10000, 20000 and the first of the equal 30000 runs.
  EXPECT_EQ(filled, (std::vector<std::size_t>{16, 17, 18, 19}));

  for (auto [few, note] : std::vector<std::pair<std::vector<timing>, std::string>>{
           {{{10, 0.001}, {100, 0.002}}, ">fitted: 0 sizes, 2 needed " + rule + "<"},
           {{{10, 0.001}, {100, 0.2}}, ">fitted: 1 size, 2 needed " + rule + "<"},
       }) {
    std::string text = growth_chart_svg("t", few);
    EXPECT_NE(text.find(">too fast to fit<"), std::string::npos) << text;
    EXPECT_NE(text.find(note), std::string::npos) << text;
  }
}

// The centre of a time-out's cross: its path starts at the top-left corner,
// 4 units from the centre each way.
std::pair<double, double> cross_centre(const element& path) {
  const std::string d = path.attributes.at("d");
  EXPECT_EQ(d[0], 'M') << d;
  std::size_t space = d.find(' ');
  return {std::stod(d.substr(1, space - 1)) + 4, std::stod(d.substr(space + 1)) + 4};
}

TEST(GrowthChart, TimeOutsSitOnTheLimitLineAndAreNotFitted) {
  // A quadratic program whose two largest sizes time out, one stopped past
  // the limit by its CPU time, one by the wall clock with little CPU time.
  const std::vector<timing> runs = {{1e3, 0.02}, {3e3, 0.18}, {1e4, 2.5, true}, {3e4, 0.3, true}};
  const growth_fit fit = fit_growth(runs);
  EXPECT_FALSE(fit.exponent.has_value());
  EXPECT_TRUE(fit.sizes.empty());
  EXPECT_EQ(fit.time_outs, 2u);

  const std::string svg = growth_chart_svg("t", runs, 2);
  SCOPED_TRACE(svg);
  const std::vector<element> elements = parse(svg);
  std::vector<element> limit, crosses;
  for (const element& e : elements) {
    if (e.name == "line" && e.attributes.count("class") && e.attributes.at("class") == "limit") limit.push_back(e);
    if (e.name == "path" && e.attributes.count("class") && e.attributes.at("class") == "time-out") crosses.push_back(e);
  }
  ASSERT_EQ(limit.size(), 1u);
  EXPECT_EQ(limit[0].number("y1"), limit[0].number("y2"));
  EXPECT_GT(limit[0].number("x2"), limit[0].number("x1"));
  ASSERT_EQ(crosses.size(), 2u);
  EXPECT_EQ(named(elements, "circle").size(), 2u);
  for (const element& c : crosses) EXPECT_NEAR(cross_centre(c).second, limit[0].number("y1"), 0.15);
  // The accepted runs lie below the limit (larger y on the page).
  for (const element& c : named(elements, "circle")) EXPECT_GT(c.number("cy"), limit[0].number("y1"));
  EXPECT_NE(svg.find(">limit 2 s<"), std::string::npos);
  EXPECT_NE(svg.find(">not fitted: 2 time-outs of 4 runs<"), std::string::npos);
  EXPECT_EQ(svg.find("time ~ n^"), std::string::npos);
  EXPECT_EQ(svg.find("fitted: 0 sizes"), std::string::npos);
}

TEST(GrowthChart, TheTimeAxisReachesTheLimit) {
  // Runs far under the limit: the axis still reaches it, and the line is on
  // the plot, above every run.
  for (double limit : {0.5, 2.0, 9.0}) {
    const std::string svg = growth_chart_svg("t", runs_of(decades, [](double n) { return 1e-7 * n; }), limit);
    SCOPED_TRACE(svg);
    double line_y = -1;
    std::vector<element> elements = parse(svg);
    for (const element& e : elements) {
      if (e.name == "line" && e.attributes.count("class")) line_y = e.number("y1");
    }
    EXPECT_GE(line_y, 44);   // the plot's top
    EXPECT_LE(line_y, 336);  // and bottom
    for (const element& c : named(elements, "circle")) EXPECT_GT(c.number("cy"), line_y);
    EXPECT_NE(svg.find(">time ~ n^1.00<"), std::string::npos);
  }
  // Without a limit there is no line, and a limit that is no time is refused.
  EXPECT_EQ(growth_chart_svg("t", {{10, 1}, {100, 2}}).find("class=\"limit\""), std::string::npos);
  for (double bad : {-1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_THROW(growth_chart_svg("t", {{10, 1}}, bad), std::invalid_argument) << bad;
  }
}

}  // namespace
