// What every check shares; see check.h.
#include "task/check.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace runner {

namespace {

// A line for people: at most 60 characters, quoted.
std::string shown(const std::string& line) {
  return "\"" + (line.size() <= 60 ? line : line.substr(0, 57) + "...") + "\"";
}

}  // namespace

judgement check::judge(const test_case& t, const std::filesystem::path& output) const {
  if (std::optional<std::string> d = first_file_difference(t.answer, output)) {
    return {verdict::WA, *d};
  }
  return {};
}

std::optional<std::string> check::checker() const { return std::nullopt; }

proc::command check::interactor(const test_case&) const {
  throw std::logic_error("a batch task has no judge to interact with");
}

proc::command judged_check::interactor(const test_case& t) const {
  proc::command c = judge_;
  c.args.push_back(t.input.string());
  return c;
}

std::string shell_line(const proc::command& cmd) {
  std::vector<std::string> words = {cmd.path};
  words.insert(words.end(), cmd.args.begin(), cmd.args.end());
  std::string line;
  for (const std::string& w : words) {
    bool plain = !w.empty();
    for (char c : w) {
      plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./=+-:,@%", c));
    }
    if (!line.empty()) line += ' ';
    if (plain) {
      line += w;
    } else {
      line += '\'';
      for (char c : w) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
      line += '\'';
    }
  }
  return line;
}

std::string reproduce_line(const check& c, const proc::command& program, const test_case& t,
                           const std::filesystem::path& bin) {
  if (!c.interactive()) return shell_line(program) + " < " + shell_line({t.input.string(), {}});
  const proc::command judge = c.interactor(t);
  proc::command line{(bin / "interact").string(), {program.path}};
  line.args.insert(line.args.end(), program.args.begin(), program.args.end());
  line.args.push_back("--");
  line.args.push_back(judge.path);
  line.args.insert(line.args.end(), judge.args.begin(), judge.args.end());
  return shell_line(line);
}

namespace {

// The first `room` bytes of the line that starts at `from`, and whether
// there is any byte at `from` at all.
std::pair<std::string, bool> line_from(std::istream& in, std::uint64_t from, std::size_t room) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(from));
  std::string line;
  char c;
  bool any = false;
  while (line.size() < room && in.get(c)) {
    any = true;
    if (c == '\n') break;
    line.push_back(c);
  }
  return {line, any};
}

// One pass over both streams in blocks: what is held is two blocks and two
// line starts, whatever the sizes.
std::optional<std::string> first_stream_difference(std::istream& expected, std::istream& got) {
  constexpr std::size_t block = 1 << 16;
  std::vector<char> a(block), b(block);
  std::size_t na = 0, nb = 0, ia = 0, ib = 0;
  std::uint64_t at = 0, line = 1, from = 0;
  bool a_end = false, b_end = false;
  for (;;) {
    if (ia == na && !a_end) {
      expected.read(a.data(), block);
      na = static_cast<std::size_t>(expected.gcount());
      ia = 0;
      a_end = na == 0;
    }
    if (ib == nb && !b_end) {
      got.read(b.data(), block);
      nb = static_cast<std::size_t>(got.gcount());
      ib = 0;
      b_end = nb == 0;
    }
    if (a_end && b_end) return std::nullopt;
    if (a_end || b_end) break;
    const std::size_t n = std::min(na - ia, nb - ib);
    std::size_t k = 0;
    while (k < n && a[ia + k] == b[ib + k]) {
      if (a[ia + k] == '\n') {
        ++line;
        from = at + k + 1;
      }
      ++k;
    }
    at += k;
    ia += k;
    ib += k;
    if (k < n) break;
  }
  // What stands at the first difference: a byte, or the end (-1).
  const int x = a_end ? -1 : static_cast<unsigned char>(a[ia]);
  const int y = b_end ? -1 : static_cast<unsigned char>(b[ib]);
  constexpr std::size_t room = 61;  // enough for shown() to tell a long line
  const auto [e, e_any] = line_from(expected, from, room);
  const auto [g, g_any] = line_from(got, from, room);
  const std::string where = "line " + std::to_string(line) + ": ";
  if (!g_any) return where + "expected " + shown(e) + ", the output ends";
  if (!e_any) return where + "expected the end, got " + shown(g);
  // The lines agree up to the difference, so they are the same line when
  // both end there: a line feed on one side, the end on the other.
  if ((x == '\n' && y == -1) || (x == -1 && y == '\n')) {
    return where + (x == '\n' ? "the output lacks the final newline" : "extra text after the last line");
  }
  return where + "expected " + shown(e) + ", got " + shown(g);
}

}  // namespace

std::optional<std::string> first_line_difference(const std::string& expected, const std::string& got) {
  std::istringstream e(expected), g(got);
  return first_stream_difference(e, g);
}

std::optional<std::string> first_file_difference(const std::filesystem::path& expected,
                                                 const std::filesystem::path& got) {
  std::ifstream e(expected, std::ios::binary), g(got, std::ios::binary);
  if (!e) throw std::runtime_error("cannot read " + expected.string());
  if (!g) throw std::runtime_error("cannot read " + got.string());
  return first_stream_difference(e, g);
}

}  // namespace runner
