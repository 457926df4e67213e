// printf-style text of a few short values, for the runner's tables,
// messages and charts: one place that sizes the buffer.
// Tested through the texts it makes (runner_test, chart_test).
#pragma once

#include <cstdio>
#include <string>

namespace runner {

// At most 63 characters of output: the figures and short labels it is for.
template <typename... Args>
std::string formatted(const char* pattern, Args... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

}  // namespace runner
