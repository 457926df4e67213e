// circle_judge: the judge of the circle dialogue, with a contest
// interactor's command line and exit codes.
//
//   circle_judge [--limit=N] [--tolerance=T] INPUT [RESULT]
//
// INPUT holds the hidden circle: centre x, centre y, radius (> 0), as decimal
// numbers. The judge reads the program's lines on standard input and answers
// on standard output, one flushed word per query:
//   "? x y\n"   -> "YES" when (x, y) lies strictly inside the circle, else "NO"
//   "! cx cy\n" -> the answer; the judge then gives its verdict and ends.
// A line is exactly the mark, a space, a number, a space, a number and "\n"
// (numbers as strtold reads them, inf and nan included, no leading space),
// at most 4096 bytes. More than N queries (default 400) end the dialogue at the
// first query too many, so a program that never stops asking cannot keep the
// judge; one that exits or closes its output ends it with end of input. A
// program that stays alive but silent is left to the runner's time limit.
//
// Verdict, on one line of standard error and, when RESULT is named, in the
// RESULT file (format in tools/interact/interact.h):
//   0 accepted            both |cx - x| and |cy - y| at most T (default 0.001)
//   1 wrong-answer        otherwise (infinite or NaN coordinates included)
//   2 protocol-violation  malformed line, too many queries, end of input first
//   3 judge-failure       bad command line, unreadable INPUT, RESULT not writable
//
// Time O(1) per line; memory one line. SIGPIPE is ignored, so a program that
// exits early costs the judge nothing but a failed write. Tested by
// tests/circle_judge_test.cpp and, through the runner, tests/circle_interact_test.cpp.
#include <signal.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxLine = 4096;

enum verdict { accepted = 0, wrong_answer = 1, protocol_violation = 2, judge_failure = 3 };

const char* verdict_word(verdict v) {
  switch (v) {
    case accepted: return "accepted";
    case wrong_answer: return "wrong-answer";
    case protocol_violation: return "protocol-violation";
    case judge_failure: return "judge-failure";
  }
  return "";
}

struct circle {
  long double x, y, r;
};

// A whole token as strtold reads it: no leading space, nothing left over.
std::optional<long double> parse_number(const std::string& s) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long double v = std::strtold(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

struct judge {
  std::FILE* result = nullptr;
  long queries = 0;

  [[noreturn]] void finish(verdict v, const std::string& message,
                           std::optional<long double> error = std::nullopt) {
    std::cerr << "circle_judge: " << verdict_word(v) << ": " << message << " (" << queries
              << " queries)\n";
    if (result != nullptr) {
      std::fprintf(result, "verdict %s\nqueries %ld\n", verdict_word(v), queries);
      if (error) {
        if (std::isnan(*error)) {
          std::fputs("error nan\n", result);
        } else {
          std::fprintf(result, "error %.6Lg\n", *error);
        }
      }
      std::fprintf(result, "message %s\n", message.c_str());
      if (std::fclose(result) != 0) {
        std::cerr << "circle_judge: cannot write the result file\n";
        std::exit(judge_failure);
      }
    }
    std::exit(v);
  }
};

[[noreturn]] void usage_failure(const std::string& message) {
  std::cerr << "circle_judge: judge-failure: " << message
            << "\nusage: circle_judge [--limit=N] [--tolerance=T] INPUT [RESULT]\n";
  std::exit(judge_failure);
}

circle read_test(const std::string& path) {
  std::ifstream in(path);
  if (!in) usage_failure("cannot open the test " + path);
  std::string a, b, c, extra;
  in >> a >> b >> c;
  auto x = parse_number(a), y = parse_number(b), r = parse_number(c);
  if (!x || !y || !r || !std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*r) ||
      !(*r > 0) || (in >> extra)) {
    usage_failure("the test " + path + " is not three finite numbers x y r with r > 0");
  }
  return {*x, *y, *r};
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

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  long limit = 400;
  long double tolerance = *parse_number("0.001");
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    auto flag = [&](const std::string& name) {
      if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
      }
      if (arg == name) {
        if (i + 1 == argc) usage_failure(name + " needs a value");
        value = argv[++i];
        return true;
      }
      return false;
    };
    if (flag("--limit")) {
      auto v = parse_number(value);
      if (!v || *v < 0 || *v != std::floor(*v) || *v > 1e18) {
        usage_failure("--limit needs a whole number of queries");
      }
      limit = static_cast<long>(*v);
    } else if (flag("--tolerance")) {
      auto v = parse_number(value);
      if (!v || !(*v >= 0) || !std::isfinite(*v)) usage_failure("--tolerance needs a number >= 0");
      tolerance = *v;
    } else if (arg.rfind("--", 0) == 0) {
      usage_failure("unknown option " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty() || paths.size() > 2) usage_failure("expected INPUT [RESULT]");
  const circle hidden = read_test(paths[0]);

  judge j;
  if (paths.size() == 2) {
    j.result = std::fopen(paths[1].c_str(), "w");
    if (j.result == nullptr) usage_failure("cannot write the result file " + paths[1]);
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
    const long double ux = x - hidden.x, uy = y - hidden.y;
    std::fputs(ux * ux + uy * uy < hidden.r * hidden.r ? "YES\n" : "NO\n", stdout);
    std::fflush(stdout);  // a failed write (the program is gone) shows as end of input
  }

  const long double ex = std::fabs(x - hidden.x), ey = std::fabs(y - hidden.y);
  const long double error = std::isnan(ex) || ex > ey ? ex : ey;  // NaN wins, unlike fmax
  const bool inside = ex <= tolerance && ey <= tolerance;
  std::ostringstream message;
  message << "answer " << line.substr(2) << ", centre " << static_cast<double>(hidden.x) << " "
          << static_cast<double>(hidden.y) << ", error " << static_cast<double>(error)
          << (inside ? " within " : " beyond ") << static_cast<double>(tolerance);
  j.finish(inside ? accepted : wrong_answer, message.str(), error);
}
