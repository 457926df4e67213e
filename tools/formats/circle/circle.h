// The test of the circle task, as circle_judge reads it: the hidden circle's
// centre x, y and radius r. Numbers are kept exactly, in millionths; the
// text writes each with exactly 6 digits after the point
// ("-1.500000 0.250000 3.000000\n"), and parse also takes 0 to 5 of them
// ("3 4 10"). A valid circle holds the origin strictly inside and every ray
// from the origin leaves it at a distance below `reach`, that is
// |centre| + r < reach; the circle finders rely on both.
//
// Time and memory O(1). Tested by tests/formats_test.cpp and, on generated
// circles, tests/generators_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "quantity.h"

namespace circle {

inline constexpr long long unit = 1000000;  // millionths in a whole number
inline constexpr int decimals = 6;          // digits after the point when written
inline constexpr long long reach = 1000000;  // bound on |centre| + r, exclusive, in whole numbers

// What the format bounds, in millionths, in measure's order: the radius,
// and the reach |centre| + r (rounded down), both positive and below `reach`.
inline constexpr formats::quantity quantities[] = {
    {"r", 1, reach * unit - 1, decimals},
    {"reach", 1, reach * unit - 1, decimals},
};

// The kinds of input, in classify's order: where the centre lies, and the
// radius against the reach.
inline constexpr formats::input_class classes[] = {
    {"axis", "the centre on an axis (x = 0 or y = 0)"},
    {"quadrant_1", "the centre at x > 0, y > 0"},
    {"quadrant_2", "the centre at x < 0, y > 0"},
    {"quadrant_3", "the centre at x < 0, y < 0"},
    {"quadrant_4", "the centre at x > 0, y < 0"},
    {"small", "r at most a thousandth of the reach (1000)"},
    {"large", "r at least two fifths of the reach (400000)"},
};

struct test {
  long long x = 0, y = 0, r = 0;  // in millionths
  bool operator==(const test& o) const { return x == o.x && y == o.y && r == o.r; }
};

// What makes `t` invalid (radius not positive, origin not strictly inside,
// |centre| + r not below reach), or nullptr when it is valid. Exact.
const char* fault(const test& t);

// The circle in `text`; format_error for a token that is not a decimal
// number (optional '-', digits without a leading zero, then optionally a
// point and 1 to 6 digits; no "-0"), a number of 7 or more integer digits, a
// missing or extra token, or a fault.
test parse(const std::string& text);

// The text of `t`, exactly as circle_gen prints it.
std::string write(const test& t);

// The least and greatest of each quantity in `t`.
std::vector<formats::extent> measure(const test& t);

// Which of the classes `t` belongs to.
std::vector<bool> classify(const test& t);

// No smaller variants: a circle has no size to shrink; always empty.
std::vector<test> shrink(const test& t);

// The invalid inputs made by rule (format.h): none, as a circle is one line.
std::vector<formats::rule_input> invalid_by_rule();

// The format whole, for the validators and the runner (format.h).
inline constexpr formats::format<test> format = {
    parse, write, shrink, measure, classify, quantities, std::size(quantities), classes, std::size(classes),
    invalid_by_rule};

}  // namespace circle
