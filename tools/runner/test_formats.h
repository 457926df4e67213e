// The input formats by name, as manifests give them: the formats that
// tools/CMakeLists.txt lists (children_list, coloured_tree, queue_script,
// sequence, circle). Each forwards to its format's validator and shrinker
// (tools/formats), which hold the bounds that the generators draw within.
// Tested by tests/runner_test.cpp through the runner.
#pragma once

#include <string>
#include <vector>

#include "quantity.h"

namespace runner {

bool known_format(const std::string& format);
// The quantities that `format` bounds (quantity.h), in measure order.
std::vector<formats::quantity> format_quantities(const std::string& format);
// Throws format_error (a std::runtime_error) with a one-line message when
// `text` is not a test of `format` within its bounds; otherwise gives the
// least and greatest of each quantity in the test: one parse.
std::vector<formats::extent> measure_test(const std::string& format, const std::string& text);
// Strictly smaller valid tests made from `text` (fewer values, vertices or
// commands), for shrinking a failing stress test; empty when none.
std::vector<std::string> smaller_tests(const std::string& format, const std::string& text);

}  // namespace runner
