// The input formats by name, as manifests give them: children_list,
// coloured_tree, queue_script, sequence, circle. Each forwards to its
// format's validator and shrinker (tools/formats), which hold the bounds that
// the generators draw within.
// Tested by tests/runner_test.cpp through the runner.
#pragma once

#include <string>
#include <vector>

bool known_format(const std::string& format);
// Throws format_error (a std::runtime_error) with a one-line message when
// `text` is not a test of `format` within its bounds.
void validate_test(const std::string& format, const std::string& text);
// Strictly smaller valid tests made from `text` (fewer values, vertices or
// commands), for shrinking a failing stress test; empty when none.
std::vector<std::string> smaller_tests(const std::string& format, const std::string& text);
