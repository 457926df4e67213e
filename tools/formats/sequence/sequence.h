// The sequence input of mex_scan, bitonic_count and bitonic_enum: n, then n
// signed 32-bit values. Written as "n\n" and the values separated by single
// spaces on one line ending in '\n'.
//
// Time and memory O(n) for parse and write, O(n log n) for classify; shrink returns at most 66
// candidates of O(n) each. Tested by tests/formats_test.cpp and, on generated
// tests, tests/generators_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "quantity.h"

namespace sequence {

// n lies in min_n..max_n (both included); the values are any 32-bit integers.
inline constexpr int min_n = 1;
inline constexpr int max_n = 1000000;

// What the format bounds, in measure's order.
inline constexpr formats::quantity quantities[] = {
    {"n", min_n, max_n},
    {"value", -2147483647LL - 1, 2147483647},
};

// The kinds of input, in classify's order. The order and the equality
// classes ask for two values at least, so that one value alone, which is
// all of them at once, covers none of them.
inline constexpr formats::input_class classes[] = {
    {"negative", "every value negative"},
    {"non_negative", "every value zero or more"},
    {"both_signs", "negative values and values of zero or more"},
    {"equal", "two values or more, all equal"},
    {"increasing", "two values or more, strictly increasing"},
    {"decreasing", "two values or more, strictly decreasing"},
    {"repeated", "a value that occurs twice or more"},
    {"distinct", "two values or more, all distinct"},
};

struct test {
  std::vector<int> values;
  bool operator==(const test& o) const { return values == o.values; }
};

// The test in `text`; format_error for any token that is not a canonical
// decimal 32-bit integer, n out of bounds, too few or too many values.
test parse(const std::string& text);

// The text of `t`, exactly as sequence_gen prints it.
std::string write(const test& t);

// The least and greatest of each quantity in `t`.
std::vector<formats::extent> measure(const test& t);

// Which of the classes `t` belongs to. O(n log n): it sorts a copy.
std::vector<bool> classify(const test& t);

// Strictly shorter valid variants: the first half, the second half, then
// the sequence without one value (at each of up to 64 positions).
std::vector<test> shrink(const test& t);

// The invalid input made by rule (format.h): n one over its bound, too large
// to keep as a file.
std::vector<formats::rule_input> invalid_by_rule();

// The format whole, for the validators and the runner (format.h).
inline constexpr formats::format<test> format = {
    parse, write, shrink, measure, classify, quantities, std::size(quantities), classes, std::size(classes),
    invalid_by_rule};

}  // namespace sequence
