// The input formats by name, as manifests give them: the formats that
// tools/CMakeLists.txt lists (children_list, coloured_tree, queue_script,
// sequence, circle). Each forwards to its format's validator, measures,
// classifier and shrinker (tools/formats), which hold the bounds that the
// generators draw within and the classes their tests must cover.
// Tested by tests/runner_test.cpp through the runner.
#pragma once

#include <string>
#include <vector>

#include "quantity.h"

namespace runner {

bool known_format(const std::string& format);
// Every format's name, in name order.
std::vector<std::string> format_names();
// The quantities that `format` bounds (quantity.h), in measure order.
std::vector<formats::quantity> format_quantities(const std::string& format);
// The kinds of input that `format` names (quantity.h), in classify order.
std::vector<formats::input_class> format_classes(const std::string& format);

// What one parse of a valid test finds: the least and greatest of each
// quantity, in format_quantities order, and whether the test is in each
// class, in format_classes order.
struct measured {
  std::vector<formats::extent> reached;
  std::vector<bool> in_class;
};
// Throws format_error (a std::runtime_error) with a one-line message when
// `text` is not a test of `format` within its bounds; otherwise measures it.
measured measure_test(const std::string& format, const std::string& text);
// Strictly smaller valid tests made from `text` (fewer values, vertices or
// commands), for shrinking a failing stress test; empty when none.
std::vector<std::string> smaller_tests(const std::string& format, const std::string& text);

}  // namespace runner
