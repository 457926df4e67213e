// What every check shares; see check.h.
#include "task/check.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "task/formatted.h"
#include "verify/cache.h"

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

std::string check::answer(const std::string&) const {
  throw std::logic_error("this check has no model to answer a test's text");
}

std::string check::answer_of(const test_case&, const std::string& text) const { return answer(text); }

std::vector<std::string> check::answer_key() const { return {file_hash("/proc/self/exe")}; }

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

namespace {

// Reads whitespace-separated tokens from a stream, in blocks, counting the
// lines it passes.
class token_reader {
 public:
  explicit token_reader(std::istream& in) : in_(in), block_(1 << 16) {}

  // The next token into `token`, and the line it starts on into `line`;
  // false at the end.
  bool next(std::string& token, std::uint64_t& line) {
    token.clear();
    int c;
    while ((c = get()) != -1 && blank(c)) {
      if (c == '\n') ++line_;
    }
    if (c == -1) return false;
    line = line_;
    do {
      token.push_back(static_cast<char>(c));
    } while ((c = get()) != -1 && !blank(c));
    if (c == '\n') ++line_;
    return true;
  }

 private:
  static bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  int get() {
    if (at_ == size_) {
      in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
      size_ = static_cast<std::size_t>(in_.gcount());
      at_ = 0;
      if (size_ == 0) return -1;
    }
    return static_cast<unsigned char>(block_[at_++]);
  }

  std::istream& in_;
  std::vector<char> block_;
  std::size_t size_ = 0, at_ = 0;
  std::uint64_t line_ = 1;
};

// The value of `token` when it is a decimal number: an optional sign,
// digits with at most one point and at least one digit, then an optional
// exponent. No inf, nan, hex or other form strtod takes.
std::optional<double> decimal_value(const std::string& token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  auto digits = [&] {
    const std::size_t from = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
    return i - from;
  };
  if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < n && token[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  // strtod takes a leading '+' and rounds to the nearest double; a value
  // past the range becomes an infinity of its sign.
  return std::strtod(token.c_str(), nullptr);
}

// Why `got` does not match `expected` under the tolerance; nullopt when it does.
std::optional<std::string> token_mismatch(const std::string& expected, const std::string& got,
                                          const float_tolerance& tolerance) {
  if (expected == got) return std::nullopt;
  const std::string pair = "expected " + shown(expected) + ", got " + shown(got);
  if (!tolerance.any()) return pair;
  const std::optional<double> a = decimal_value(expected);
  if (!a) return pair;
  const std::optional<double> g = decimal_value(got);
  if (!g) return pair + ", not a number";
  if (*g == *a) return std::nullopt;
  const double off = std::fabs(*g - *a);
  if (tolerance.absolute && off <= *tolerance.absolute) return std::nullopt;
  if (tolerance.relative && off <= *tolerance.relative * std::fabs(*a)) return std::nullopt;
  return pair + formatted(", off by %.3g, beyond the tolerance", off);
}

std::optional<std::string> first_stream_token_difference(std::istream& expected, std::istream& got,
                                                         const float_tolerance& tolerance) {
  token_reader e(expected), g(got);
  std::string a, b;
  std::uint64_t a_line = 0, b_line = 0;
  for (std::uint64_t k = 1;; ++k) {
    const bool has_a = e.next(a, a_line), has_b = g.next(b, b_line);
    const std::string where = "token " + std::to_string(k);
    if (!has_a && !has_b) return std::nullopt;
    if (!has_b) return where + ": expected " + shown(a) + ", the output ends";
    const std::string at = where + " (line " + std::to_string(b_line) + "): ";
    if (!has_a) return at + "expected the end, got " + shown(b);
    if (std::optional<std::string> why = token_mismatch(a, b, tolerance)) return at + *why;
  }
}

}  // namespace

std::optional<std::string> first_token_difference(const std::string& expected, const std::string& got,
                                                  const float_tolerance& tolerance) {
  std::istringstream e(expected), g(got);
  return first_stream_token_difference(e, g, tolerance);
}

std::optional<std::string> first_token_file_difference(const std::filesystem::path& expected,
                                                       const std::filesystem::path& got,
                                                       const float_tolerance& tolerance) {
  std::ifstream e(expected, std::ios::binary), g(got, std::ios::binary);
  if (!e) throw std::runtime_error("cannot read " + expected.string());
  if (!g) throw std::runtime_error("cannot read " + got.string());
  return first_stream_token_difference(e, g, tolerance);
}

}  // namespace runner
