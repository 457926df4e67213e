// Text as HTML and SVG hold it: the five characters that markup gives a
// meaning escaped, everything else as it is. Linear in the text. Tested by
// tests/chart_test.cpp (a chart's title) and tests/report_test.cpp.
#pragma once

#include <string>

namespace markup {

inline std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace markup
