// What every check shares; see check.h.
#include "check.h"

#include <cstring>

namespace runner {

namespace {

// A line for people: at most 60 characters, quoted.
std::string shown(const std::string& line) {
  // A line of 61 characters keeps its first 57 and gains "...", so the text between the quotes
  // never passes 60.
  return "\"" + (line.size() <= 60 ? line : line.substr(0, 57) + "...") + "\"";
}

}  // namespace

judgement check::judge(const test_case& t, const std::filesystem::path& output) const {
  if (std::optional<std::string> d = first_difference(slurp(t.answer), slurp(output))) {
    return {verdict::WA, *d};
  }
  return {};
}

std::optional<std::string> check::checker() const { return std::nullopt; }

// Returning nullopt here makes reproduce_line choose its plain form, with the test redirected into
// the program.
std::optional<command> check::interactor(const test_case&) const { return std::nullopt; }

std::string shell_line(const command& cmd) {
  std::vector<std::string> words = {cmd.path};
  words.insert(words.end(), cmd.args.begin(), cmd.args.end());
  std::string line;
  for (const std::string& w : words) {
    // An empty word starts as not plain, so it is written as '' and still counts as an argument
    // when the line is pasted into a shell.
    bool plain = !w.empty();
    for (char c : w) {
      // The cast matters because isalnum is undefined for negative values, which a char above 127
      // can be.
      plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./=+-:,@%", c));
    }
    if (!line.empty()) line += ' ';
    if (plain) {
      line += w;
    } else {
      line += '\'';
      // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and
      // reopens it: it's becomes 'it'\''s'.
      for (char c : w) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
      line += '\'';
    }
  }
  return line;
}

std::string reproduce_line(const check& c, const command& program, const test_case& t,
                           const std::filesystem::path& bin) {
  const std::optional<command> judge = c.interactor(t);
  // The input path goes through shell_line as a command without arguments, just to get the same
  // quoting.
  if (!judge) return shell_line(program) + " < " + shell_line({t.input.string(), {}});
  command line{(bin / "interact").string(), {program.path}};
  line.args.insert(line.args.end(), program.args.begin(), program.args.end());
  // The "--" marks where the program's arguments end and the judge's command begins, as both have
  // variable length.
  line.args.push_back("--");
  line.args.push_back(judge->path);
  line.args.insert(line.args.end(), judge->args.begin(), judge->args.end());
  return shell_line(line);
}

std::optional<std::string> first_difference(const std::string& expected, const std::string& got) {
  if (expected == got) return std::nullopt;
  std::size_t at = 0, line = 1;
  while (at < expected.size() && at < got.size() && expected[at] == got[at]) {
    if (expected[at] == '\n') ++line;
    ++at;
  }
  // Searching back from at - 1 skips a newline standing at the difference itself, which still
  // belongs to the current line. For "1\n2\n" against "1\n", at is 2, the newline is found at 1
  // and from becomes 2.
  const std::size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
  auto line_at = [from](const std::string& s) {
    if (from >= s.size()) return std::string();
    std::size_t end = s.find('\n', from);
    return s.substr(from, end == std::string::npos ? std::string::npos : end - from);
  };
  const std::string where = "line " + std::to_string(line) + ": ";
  if (from >= got.size()) return where + "expected " + shown(line_at(expected)) + ", the output ends";
  if (from >= expected.size()) return where + "expected the end, got " + shown(line_at(got));
  const std::string e = line_at(expected), g = line_at(got);
  // The two lines can match only when one text stops where the other has a newline: "7\n" against
  // "7" lacks the final newline, and the reverse has extra text.
  if (e == g) {
    return where + (expected.size() > got.size() ? "the output lacks the final newline"
                                                 : "extra text after the last line");
  }
  return where + "expected " + shown(e) + ", got " + shown(g);
}

}  // namespace runner
