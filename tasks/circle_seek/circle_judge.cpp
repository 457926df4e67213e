// circle_judge: the judge of the circle dialogue, with a contest
// interactor's command line and exit codes.
//
//   circle_judge [--limit=N] [--tolerance=T] INPUT [RESULT]
//   circle_judge INPUT ANSWER FEEDBACK_DIR [--limit=N] [--tolerance=T]
//
// Each option may also be written as two words, `--limit N`, as every
// tool's options may (tools/protocol/options.h).
//
// The second form is a judge package's output validator
// (tools/protocol/protocol.h), chosen when the third argument is an existing
// folder: the same dialogue and verdicts, ANSWER (the centre) unused, no
// RESULT file, exit 42 for accepted, 43 for a wrong answer or a protocol
// violation, 3 for a judge failure, and the verdict line also in
// FEEDBACK_DIR/judgemessage.txt (a judge failure when it cannot be written).
//
// INPUT holds the hidden circle in the circle format
// (tools/formats/circle/circle.h): centre x, centre y and radius, exact
// decimals with at most 6 digits after the point, the origin strictly
// inside and |centre| + r < 1000000. It is read through that format's
// validator; a test outside it is the judge's failure (exit 3) with the
// validator's one-line message.
//
// The judge reads the program's lines on standard input and answers on
// standard output, one flushed word per query:
//   "? x y\n"   -> "YES" when (x, y) lies strictly inside the circle, else "NO"
//   "! cx cy\n" -> the answer; the judge then gives its verdict and ends.
// A line is exactly the mark, a space, a number, a space, a number and "\n"
// (numbers as strtold reads them, inf and nan included, no leading space),
// at most 4096 bytes. More than N queries (default 400) end the dialogue at the
// first query too many, so a program that never stops asking cannot keep the
// judge; one that exits or closes its output ends it with end of input. A
// program that stays alive but silent is left to the runner's time limit.
// Queries are decided in long double on the centre and radius rounded to
// nearest (exact to about 10^-13 at the boundary).
//
// The answer, per coordinate. T is a decimal (digits, optionally a point and
// digits, optionally an exponent: "0.001", "1e-9") that is a multiple of
// 10^-12 and at most 1000000; c is the centre coordinate, exact in millionths.
// The bounds c - T and c + T are exact decimals; each is rounded to the nearest
// long double (an exact integer count of 10^-12 divided by 10^12, one
// correctly rounded division), giving lo and hi. The answer coordinate a,
// strtold's value of its text (also rounded to nearest), is accepted when
// lo <= a <= hi. Rounding to nearest is monotone, so every answer text whose
// exact value lies in [c - T, c + T] is accepted, the bounds themselves
// included. Beyond them, two texts can parse alike only when they are closer
// than a long double's unit in the last place, below 10^-12 for all values
// up to 2^24 (and |c| + T < 2^21 here): so an answer with at most 12 digits
// after the point is accepted exactly when |text - c| <= T as decimals. Text
// with more digits is decided on its rounded value, which can be accepted when
// it is within about 10^-13 beyond a bound. Comparing |a - c| with T in long
// double instead would reject about half the answers at exactly c +- T: 3.001
// and 0.001 round differently, and the difference of rounded values is not T.
//
// Verdict, on one line of standard error and, when RESULT is named, in the
// RESULT file (format in tools/interact/interact.h):
//   0 accepted            both coordinates accepted as above (default T 0.001)
//   1 wrong-answer        otherwise (infinite or NaN coordinates included)
//   2 protocol-violation  malformed line, too many queries, end of input first
//   3 judge-failure       bad command line (the only failure that also
//                         prints the usage line), unreadable or invalid
//                         INPUT, RESULT not writable
// The verdict message shows the answer's text as sent, the centre exactly
// (6 decimals) and the error, the larger of |a - c| over the two coordinates
// (NaN when either is NaN), computed in long double. It is written to 12
// decimals without trailing zeros, or with 12 significant digits from 10^7
// up. The roundings of a, c and their difference move it by less than
// 3 * 10^-13 within 10^6 of the centre, so for an answer with at most 12
// decimals there it is the exact decimal difference.
//
// Time O(1) per line; memory one line. SIGPIPE is ignored, so a program that
// exits early costs the judge nothing but a failed write. Tested by
// tasks/circle_seek/tests/circle_judge_test.cpp and, through the runner,
// tasks/circle_seek/tests/circle_interact_test.cpp.
#include <signal.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "circle.h"
#include "options.h"
#include "protocol.h"

namespace {

constexpr std::size_t kMaxLine = 4096;
constexpr long long kPico = 1000000000000;        // units of 10^-12 in a whole number
constexpr long long kMaxTolerance = kPico * 1000000;  // 10^6, in units of 10^-12

enum verdict { accepted = 0, wrong_answer = 1, protocol_violation = 2, judge_failure = protocol::failure };

const char* verdict_word(verdict v) {
  switch (v) {
    case accepted: return "accepted";
    case wrong_answer: return "wrong-answer";
    case protocol_violation: return "protocol-violation";
    case judge_failure: return "judge-failure";
  }
  return "";
}

// A whole token as strtold reads it: no leading space, nothing left over.
std::optional<long double> parse_number(const std::string& s) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long double v = std::strtold(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

// The exact value of a tolerance text in units of 10^-12: digits, optionally
// '.' and digits, optionally 'e' or 'E', a sign and 1 to 3 digits. Nothing
// when the text is not of that form, not a multiple of 10^-12 or above 10^6.
std::optional<long long> parse_tolerance(const std::string& s) {
  auto digit = [&](std::size_t i) {
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
  };
  std::string digits;  // the significand's digits; value = digits * 10^exponent
  long exponent = 0;
  std::size_t i = 0;
  while (digit(i)) digits += s[i++];
  if (digits.empty()) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    if (!digit(++i)) return std::nullopt;
    for (; digit(i); ++i, --exponent) digits += s[i];
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    const bool minus = ++i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t first = i;
    long e = 0;
    for (; digit(i) && i - first < 3; ++i) e = e * 10 + (s[i] - '0');
    if (i == first) return std::nullopt;
    exponent += minus ? -e : e;
  }
  if (i != s.size()) return std::nullopt;
  digits.erase(0, digits.find_first_not_of('0'));  // npos erases all: the value 0
  for (long shift = exponent + 12; shift != 0 && !digits.empty(); shift += shift < 0 ? 1 : -1) {
    if (shift > 0) {
      if (digits.size() > 19) return std::nullopt;  // above 10^18 units already
      digits += '0';
    } else {
      if (digits.back() != '0') return std::nullopt;  // finer than 10^-12
      digits.pop_back();
    }
  }
  if (digits.size() > 19) return std::nullopt;
  const unsigned long long units = digits.empty() ? 0 : std::stoull(digits);
  if (units > static_cast<unsigned long long>(kMaxTolerance)) return std::nullopt;
  return static_cast<long long>(units);
}

// The answers accepted in one coordinate: [lo, hi] around a centre coordinate
// given in millionths, for a tolerance in units of 10^-12 (header comment).
struct accepted_range {
  long double lo, hi;
};

accepted_range range_around(long long millionths, long long tolerance) {
  assert(0 <= tolerance && tolerance <= kMaxTolerance);
  assert(-kPico < millionths && millionths < kPico);  // |coordinate| < 10^6
  // |millionths| < 10^12 and tolerance <= 10^18, so both bounds stay below
  // 2.1 * 10^18 < 2^63 in magnitude and convert to long double exactly.
  const long long centre = millionths * (kPico / circle::unit);
  const long double scale = static_cast<long double>(kPico);
  return {static_cast<long double>(centre - tolerance) / scale,
          static_cast<long double>(centre + tolerance) / scale};
}

// The nearest long double to a number of millionths.
long double from_millionths(long long v) {
  return static_cast<long double>(v) / static_cast<long double>(circle::unit);
}

// The error as the verdict shows it (header comment).
std::string error_text(long double e) {
  char buffer[64];
  if (!std::isfinite(e) || e >= 1e7L) {
    std::snprintf(buffer, sizeof buffer, "%.12Lg", e);
    return std::isnan(e) ? "nan" : buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.12Lf", e);
  std::string s = buffer;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

constexpr const char* kFailure = "circle_judge: judge-failure: ";

// The judge's own form until main reads its command line.
protocol::judge_form form(kFailure);

// Ends with the verdict line `line` (and the usage line after it when
// `usage`).
[[noreturn]] void end(verdict v, const std::string& line, bool usage = false) {
  form.finish(v, line,
              usage ? "usage: circle_judge [--limit=N] [--tolerance=T] INPUT [RESULT], or "
                      "INPUT ANSWER FEEDBACK_DIR [--limit=N] [--tolerance=T]\n"
                    : "");
}

[[noreturn]] void failure(const std::string& message, bool usage = false) {
  end(judge_failure, kFailure + message, usage);
}

struct judge {
  std::FILE* result = nullptr;
  long queries = 0;

  [[noreturn]] void finish(verdict v, const std::string& message,
                           std::optional<long double> error = std::nullopt) {
    if (result != nullptr) {
      std::fprintf(result, "verdict %s\nqueries %ld\n", verdict_word(v), queries);
      if (error) std::fprintf(result, "error %s\n", error_text(*error).c_str());
      std::fprintf(result, "message %s\n", message.c_str());
      if (std::fclose(result) != 0) failure("cannot write the result file");
    }
    end(v, "circle_judge: " + std::string(verdict_word(v)) + ": " + message + " (" +
               std::to_string(queries) + " queries)");
  }
};

circle::test read_test(const std::string& path) {
  const std::optional<std::string> text = protocol::read_file(path.c_str());
  if (!text) failure("the test " + path + ": cannot read it: " + protocol::last_error());
  try {
    return circle::parse(*text);
  } catch (const formats::format_error& e) {
    failure("the test " + path + ": " + e.what());
  }
}

// Reads one line without its "\n". Returns false at end of input before any
// byte; a line cut off by the end of input or longer than kMaxLine is a
// protocol violation.
bool read_line(judge& j, std::string& line) {
  line.clear();
  for (;;) {
    int c = std::getchar();
    if (c == EOF) {
      if (line.empty()) return false;
      j.finish(protocol_violation, "the input ends inside a line");
    }
    if (c == '\n') return true;
    if (line.size() == kMaxLine) j.finish(protocol_violation, "a line longer than 4096 bytes");
    line.push_back(static_cast<char>(c));
  }
}

// A line as quoted in a message: at most 60 bytes, control bytes as '?'.
std::string shown(const std::string& line) {
  std::string s = line.substr(0, 60);
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return line.size() > 60 ? s + "..." : s;
}

// "M a b": mark M, one space, two numbers separated by one space.
bool parse_line(const std::string& line, long double& a, long double& b) {
  if (line.size() < 2 || line[1] != ' ') return false;
  std::size_t space = line.find(' ', 2);
  if (space == std::string::npos) return false;
  auto x = parse_number(line.substr(2, space - 2)), y = parse_number(line.substr(space + 1));
  if (!x || !y) return false;
  a = *x;
  b = *y;
  return true;
}

}  // namespace

int main(int argc, char** argv) try {
  signal(SIGPIPE, SIG_IGN);
  long limit = 400;
  std::string tolerance_text = "0.001";
  std::vector<std::string> paths;
  // In the package's form the three paths come first, and only options follow.
  form = protocol::judge_form(argc, argv, kFailure);
  protocol::option_reader args(argc, argv, form.package() ? 4 : 1);
  try {
    for (std::string value; args.next();) {
      if (args.value("--limit", value)) {
        auto v = parse_number(value);
        if (!v || *v < 0 || *v != std::floor(*v) || *v > 1e18) {
          failure("--limit needs a whole number of queries", true);
        }
        limit = static_cast<long>(*v);
      } else if (args.value("--tolerance", value)) {
        tolerance_text = value;
      } else if (args.word().rfind("--", 0) == 0) {
        failure("unknown option " + args.word(), true);
      } else if (!form.package()) {
        paths.push_back(args.word());
      }
      // After FEEDBACK_DIR, judges pass words of their own (the package's
      // flags, case_sensitive, ...), which are not this judge's to refuse.
    }
  } catch (const protocol::usage_error& e) {
    failure(e.what(), true);
  }
  const std::optional<long long> tolerance = parse_tolerance(tolerance_text);
  if (!tolerance) {
    failure("--tolerance needs a decimal from 0 to 1000000 in steps of 10^-12, not " +
                tolerance_text, true);
  }
  if (form.package()) paths = {argv[1]};  // ANSWER, the centre, is not needed
  if (paths.empty() || paths.size() > 2) failure("expected INPUT [RESULT]", true);
  const circle::test hidden = read_test(paths[0]);
  const long double cx = from_millionths(hidden.x), cy = from_millionths(hidden.y),
                    r = from_millionths(hidden.r);

  judge j;
  if (paths.size() == 2) {
    j.result = std::fopen(paths[1].c_str(), "w");
    if (j.result == nullptr) failure("cannot write the result file " + paths[1]);
  }

  std::string line;
  long double x = 0, y = 0;
  for (;;) {
    if (!read_line(j, line)) j.finish(protocol_violation, "the input ends before the answer line");
    if (line.empty() || (line[0] != '?' && line[0] != '!') || !parse_line(line, x, y)) {
      j.finish(protocol_violation, "malformed line \"" + shown(line) + "\"");
    }
    if (line[0] == '!') break;
    if (j.queries == limit) {
      j.finish(protocol_violation, "more than " + std::to_string(limit) + " queries");
    }
    ++j.queries;
    const long double ux = x - cx, uy = y - cy;
    std::fputs(ux * ux + uy * uy < r * r ? "YES\n" : "NO\n", stdout);
    std::fflush(stdout);  // a failed write (the program is gone) shows as end of input
  }

  const accepted_range rx = range_around(hidden.x, *tolerance),
                       ry = range_around(hidden.y, *tolerance);
  const bool inside = rx.lo <= x && x <= rx.hi && ry.lo <= y && y <= ry.hi;  // false on NaN
  const long double ex = std::fabs(x - cx), ey = std::fabs(y - cy);
  const long double error = std::isnan(ex) || ex > ey ? ex : ey;  // NaN wins, unlike fmax
  const std::string centre = circle::write(hidden);  // "x y r\n", exact
  const std::string message = "answer " + line.substr(2) + ", centre " +
                              centre.substr(0, centre.find(' ', centre.find(' ') + 1)) +
                              ", error " + error_text(error) + (inside ? " within " : " beyond ") +
                              tolerance_text;
  // Whatever comes after the answer line is output too: a program that
  // answers and then goes on writing has not given that answer alone.
  if (inside && std::getchar() != EOF) {
    j.finish(protocol_violation, "output after the answer line");
  }
  j.finish(inside ? accepted : wrong_answer, message, error);
} catch (const protocol::judge_form::end& e) {
  return e.status;
}
