// @task@_judge: the judge of the dialogue, with a contest
// interactor's command line and exit codes, written by `runner --new` as a
// working example.
//
//   @task@_judge INPUT [RESULT]
//   @task@_judge INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...]
//
// The second form is a judge package's output validator
// (tools/protocol/protocol.h), chosen when the third argument is an existing
// folder: exit 42 accepted, 43 rejected, 3 the judge's failure, the verdict
// line also in FEEDBACK_DIR/judgemessage.txt. In the first, the verdict goes
// to RESULT (tools/interact/interact.h) and the exit status is 0 accepted,
// 1 a wrong answer, 2 a protocol violation, 3 the judge's failure.
//
// The hidden figure is the number of tokens of INPUT. The program's lines:
//   "? k"  k a whole number, no sign, no leading zero, at most 18 digits: the
//          judge replies "YES" when the figure is at least k, else "NO";
//          at most @limit@ of them
//   "! f"  the answer, accepted when f is the figure; the dialogue ends.
// Any other line, one query too many, the end of input before the answer and
// output after it are protocol violations.
//
// Time O(size of INPUT + the dialogue), memory the input. SIGPIPE is
// ignored, so a program that exits early costs the judge a failed write.
// Verified by `runner @task@`.
#include <signal.h>

#include <cstdio>
#include <optional>
#include <string>

#include "protocol.h"

namespace {

constexpr long query_limit = @limit@;
constexpr std::size_t max_line = 64;
constexpr const char* failure_prefix = "@task@_judge: judge-failure: ";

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

// The judge's own form until main reads its command line.
protocol::judge_form form(failure_prefix);
std::FILE* result = nullptr;
long queries = 0;

[[noreturn]] void finish(verdict v, const std::string& message) {
  if (result != nullptr) {
    std::fprintf(result, "verdict %s\nqueries %ld\nmessage %s\n", verdict_word(v), queries, message.c_str());
    const bool closed = std::fclose(result) == 0;
    result = nullptr;
    if (!closed) finish(judge_failure, "cannot write the result file");
  }
  form.finish(v, "@task@_judge: " + std::string(verdict_word(v)) + ": " + message + " (" +
                     std::to_string(queries) + " queries)");
}

@token_count@
// Reads one line without its "\n"; false at the end of input before any
// byte. A line cut off by the end of input or longer than max_line is a
// protocol violation.
bool read_line(std::string& line) {
  line.clear();
  for (int c; (c = std::getchar()) != '\n';) {
    if (c == EOF) {
      if (line.empty()) return false;
      finish(protocol_violation, "the input ends inside a line");
    }
    if (line.size() == max_line) {
      finish(protocol_violation, "a line longer than " + std::to_string(max_line) + " bytes");
    }
    line.push_back(static_cast<char>(c));
  }
  return true;
}

// A line as a message quotes it: at most 20 bytes, control bytes as '?'.
std::string shown(const std::string& line) {
  std::string s = line.substr(0, 20);
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return line.size() > 20 ? s + "..." : s;
}

// The number of "M k": mark M, one space, a whole number as the header says.
std::optional<long long> number_of(const std::string& line) {
  const std::string digits = line.size() > 2 && line[1] == ' ' ? line.substr(2) : "";
  if (digits.empty() || digits.size() > 18 || (digits[0] == '0' && digits.size() > 1) ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoll(digits);
}

}  // namespace

int main(int argc, char** argv) try {
  signal(SIGPIPE, SIG_IGN);
  form = protocol::judge_form(argc, argv, failure_prefix);
  if (!form.package() && (argc < 2 || argc > 3)) {
    form.finish(judge_failure, std::string(failure_prefix) + "expected INPUT [RESULT]",
                "usage: @task@_judge INPUT [RESULT], or INPUT ANSWER FEEDBACK_DIR\n");
  }
  const std::optional<std::string> text = protocol::read_file(argv[1]);
  if (!text) finish(judge_failure, std::string("the test ") + argv[1] + ": cannot read it: " + protocol::last_error());
  const long long figure = token_count(*text);
  if (!form.package() && argc == 3) {
    result = std::fopen(argv[2], "w");
    if (result == nullptr) finish(judge_failure, std::string("cannot write the result file ") + argv[2]);
  }
  for (std::string line;;) {
    if (!read_line(line)) finish(protocol_violation, "the input ends before the answer line");
    const std::optional<long long> k = number_of(line);
    if (!k || (line[0] != '?' && line[0] != '!')) finish(protocol_violation, "malformed line \"" + shown(line) + "\"");
    if (line[0] == '!') {
      // Whatever comes after the answer line is output too.
      if (std::getchar() != EOF) finish(protocol_violation, "output after the answer line");
      finish(*k == figure ? accepted : wrong_answer,
             "answer " + std::to_string(*k) + ", figure " + std::to_string(figure));
    }
    if (queries == query_limit) finish(protocol_violation, "more than " + std::to_string(query_limit) + " queries");
    ++queries;
    std::fputs(figure >= *k ? "YES\n" : "NO\n", stdout);
    std::fflush(stdout);  // a failed write (the program is gone) shows as end of input
  }
} catch (const protocol::judge_form::end& e) {
  return e.status;
}
