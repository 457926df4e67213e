// An input format as one value: its parse, write, shrink, measure and
// classify, its quantities and classes (quantity.h), and the invalid inputs
// it makes by rule. Each format header ends with its own, `<name>::format`,
// which the tasks' validators (validator.h: validator::run) and the
// runner's table of formats (runner/task/test_formats.cpp.in) take whole,
// so that a format is named once and read the same way by both.
//
// O(1). Tested through its users: tests/validators_test.cpp,
// tests/formats_test.cpp and the runner's tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quantity.h"

namespace formats {

// An invalid input made by rule rather than kept as a file: one too large
// to keep (one item over n's bound of 10^6), written in full as a generator
// that ignored the bound would write it.
struct rule_input {
  std::string name;  // as a file of invalid inputs would be named, "n_over_bound.in"
  std::string text;
};

template <typename Test>
struct format {
  // The test in a text; format_error when the text is none of the format's.
  Test (*parse)(const std::string&);
  // The canonical text of a test, the generators' layout.
  std::string (*write)(const Test&);
  // Strictly smaller valid variants, for shrinking a failing stress test.
  std::vector<Test> (*shrink)(const Test&);
  // The least and greatest of each quantity, in `quantities` order.
  std::vector<extent> (*measure)(const Test&);
  // Whether the test is in each class, in `classes` order.
  std::vector<bool> (*classify)(const Test&);
  const quantity* quantities;
  std::size_t quantity_count;
  const input_class* classes;
  std::size_t class_count;
  // The inputs made by rule; none for most formats' small bounds.
  std::vector<rule_input> (*invalid_by_rule)();
};

}  // namespace formats
