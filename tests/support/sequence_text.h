// Input text for the programs that read a sequence (the counters and
// mex_scan): the count on one line, then the values separated by single
// spaces on the next.
#pragma once

#include <string>
#include <vector>

inline std::string sequence_input(const std::vector<int>& values) {
  std::string text = std::to_string(values.size()) + "\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(values[i]);
  }
  return text + "\n";
}
