// The input validator of a task, shared by every task's validator.cpp: reads
// one test on standard input and exits 42 when it is valid, 43 when it is
// not, with one line on standard error saying why ("invalid: ...").
//
// Valid means: the format's strict parse accepts the text, writing the
// parsed test gives the text back byte for byte (the layout the generators
// write: no extra or other whitespace, no leading zeros, a final '\n', no
// CRLF), and the task's own bound, when it has one, holds. A read error
// (standard input a folder) is neither verdict: exit 3 with
// "fail: cannot read standard input: <reason>". Arguments are ignored:
// judges may pass a feedback folder and words of their own.
//
// Time and memory O(size of the test) beyond the format's parse and write.
// Tested by tests/validators_test.cpp.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "format_error.h"
#include "protocol.h"

namespace validator {

// A byte as a message shows it: 'x' when printable, else an escape or hex.
inline std::string shown_byte(char c) {
  switch (c) {
    case '\n': return "'\\n'";
    case '\r': return "'\\r'";
    case '\t': return "'\\t'";
    case ' ': return "' '";
  }
  if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(c));
  return hex;
}

// Where `text` first leaves its canonical layout `canonical`, by byte offset
// (0-based) and line (1-based) and the bytes that stand there, or empty when
// the two are equal. (The runner's first_line_difference, for two outputs,
// quotes whole lines instead.)
inline std::string layout_difference(const std::string& text, const std::string& canonical) {
  std::size_t i = 0;
  while (i < text.size() && i < canonical.size() && text[i] == canonical[i]) ++i;
  if (i == text.size() && i == canonical.size()) return "";
  std::string where = "offset " + std::to_string(i) + " (line " +
                      std::to_string(1 + std::count(text.begin(), text.begin() + i, '\n')) + ")";
  std::string message = "not in the canonical layout: at " + where + " ";
  if (i == text.size()) return message + "the text ends where " + shown_byte(canonical[i]) + " belongs";
  if (i == canonical.size()) return message + shown_byte(text[i]) + " follows the end of the test";
  return message + shown_byte(text[i]) + " stands where " + shown_byte(canonical[i]) + " belongs";
}

[[noreturn]] inline void finish(int status, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::exit(status);
}

// Validates standard input as a test of the format whose parse and write are
// given; `bound`, when not null, returns why a parsed test breaks the task's
// own bounds, or an empty string. Never returns.
template <typename Test>
[[noreturn]] void run(Test (*parse)(const std::string&), std::string (*write)(const Test&),
                      std::string (*bound)(const Test&) = nullptr) {
  const std::optional<std::string> text = protocol::read_all(stdin);
  if (!text) finish(protocol::failure, "fail: cannot read standard input: " + protocol::last_error());
  std::optional<Test> test;
  try {
    test = parse(*text);
  } catch (const formats::format_error& e) {
    finish(protocol::rejected, std::string("invalid: ") + e.what());
  }
  const std::string difference = layout_difference(*text, write(*test));
  if (!difference.empty()) finish(protocol::rejected, "invalid: " + difference);
  if (bound != nullptr) {
    const std::string broken = bound(*test);
    if (!broken.empty()) finish(protocol::rejected, "invalid: " + broken);
  }
  finish(protocol::accepted, "valid");
}

}  // namespace validator
