// Reading a rendered statement back; see pages.h.
#include "support/pages.h"

#include <algorithm>
#include <sstream>

#include "support/process.h"

std::string pdf_text(const std::filesystem::path& pdf) {
  const run_result r = run_program("/usr/bin/env", {"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
  EXPECT_EQ(r.exit_code, 0) << "pdftotext " << pdf << ": " << r.err;
  std::string text = r.out;
  std::replace(text.begin(), text.end(), '\f', '\n');
  return text;
}

std::vector<std::string> pdf_pages(const std::filesystem::path& pdf) {
  const run_result r = run_program("/usr/bin/env", {"pdftotext", "-raw", "-enc", "UTF-8", pdf.string(), "-"});
  EXPECT_EQ(r.exit_code, 0) << "pdftotext -raw " << pdf << ": " << r.err;
  // Every page ends with a form feed.
  std::vector<std::string> pages;
  std::istringstream in(r.out);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  if (!pages.empty() && pages.back().find_first_not_of('\n') == std::string::npos) pages.pop_back();
  return pages;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

}  // namespace

::testing::AssertionResult lines_under(const std::string& text, const std::string& heading,
                                       const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines_of(text);
  std::transform(all.begin(), all.end(), all.begin(), without_trailing_blanks);
  auto at = std::find(all.begin(), all.end(), heading);
  if (at == all.end()) return ::testing::AssertionFailure() << "no line \"" << heading << "\"";
  for (const std::string& line : lines) {
    at = std::find(at + 1, all.end(), without_trailing_blanks(line));
    if (at == all.end()) {
      return ::testing::AssertionFailure() << "no line \"" << line << "\" in order under \"" << heading << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}
