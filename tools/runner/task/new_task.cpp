// A new task from the template; see new_task.h.
#include "task/new_task.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "files.h"
#include "process.h"
#include "task/bounds_table.h"
#include "task/manifest.h"
#include "task/test_formats.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// What is the format's own: its tests' generator lines, seeds included (the
// first is the sample), and its stress line, as its format.txt gives them
// (tools/formats/<format>/format.txt). The tests are small, and at least
// one holds a line of two tokens or more, where the batch wrong solution's
// count of lines falls short.
struct format_example {
  std::vector<std::string> tests;
  std::string stress;
};

format_example example_of(const std::string& format) {
  const fs::path file = format_dir(format) / "format.txt";
  if (!fs::is_regular_file(file)) throw std::runtime_error("the format " + format + " has no " + file.string());
  format_example e;
  std::istringstream lines(proc::slurp(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("test ", 0) == 0) e.tests.push_back(line.substr(5));
    if (line.rfind("stress ", 0) == 0) e.stress = line.substr(7);
  }
  if (e.tests.empty() || e.stress.empty()) {
    throw std::runtime_error(file.string() + ": the example needs `test LINE` lines, the first the sample, "
                             "and a `stress LINE`");
  }
  return e;
}

// The dialogue's query limit: the program's doubling and halving need
// 2 * (floor(log2 f) + 1) queries for a figure f below 2^31.
constexpr int query_limit = 64;

// `text` with every @KEY@ of `values` replaced.
std::string filled(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : values) {
    const std::string mark = "@" + key + "@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// "Token Count" for token_count.
std::string title_of(const std::string& name) {
  std::string title;
  bool start = true;
  for (char ch : name) {
    if (ch == '_') {
      title += ' ';
      start = true;
    } else {
      title += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      start = false;
    }
  }
  return title;
}

std::string tex_escaped(const std::string& word) {
  std::string out;
  for (char ch : word) out += ch == '_' ? std::string("\\_") : std::string(1, ch);
  return out;
}

// The number of tokens of the sample, for its dialogue: what the written
// check and judge count (token_count_source) on a valid test, whose only
// blanks are spaces and line breaks.
long long words_of(const std::string& text) {
  std::istringstream in(text);
  long long words = 0;
  for (std::string word; in >> word;) ++words;
  return words;
}

// The check's and the judge's model.
constexpr const char* token_count_source = R"src(// The number of tokens of `text`: runs of bytes other than spaces and line
// breaks, as long as they go.
long long token_count(const std::string& text) {
  long long tokens = 0;
  bool in_token = false;
  for (char ch : text) {
    const bool blank = ch == ' ' || ch == '\n';
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  return tokens;
}
)src";

// The dialogue that the written program holds with the judge over a
// figure: "? k" doubling from 1 to the first NO, then halving the gap
// between the last YES and that NO, then "! figure".
std::string dialogue_of(long long figure) {
  std::string text;
  auto ask = [&](long long k) {
    text += ">? " + std::to_string(k) + "\n<" + (figure >= k ? "YES" : "NO") + "\n";
    return figure >= k;
  };
  long long yes = 0, no = 1;
  while (ask(no)) {
    yes = no;
    no *= 2;
  }
  while (no - yes > 1) {
    const long long mid = yes + (no - yes) / 2;
    (ask(mid) ? yes : no) = mid;
  }
  return text + ">! " + std::to_string(yes) + "\n";
}

// The check; a dialogue's adds the judge, in the parts filled in below.
constexpr const char* check_source = R"src(// @task@'s check, written by `runner --new` as a working example:
// @check_what@
@check_includes@#include <string>

#include "task/check.h"
@check_verify@
namespace tasks::@task@ {

namespace {

@token_count@
class token_check final : public runner::@check_base@ {
 public:
@check_judge@  std::string answer(const std::string& text) const override { return std::to_string(token_count(text)) + "\n"; }
};

}  // namespace

@make_check@
}  // namespace tasks::@task@
)src";

const std::map<std::string, std::string> batch_check_parts = {
    {"check_what", "the answer is the number of tokens of the test, O(size of the test).\n"
                   "// The task's own model goes here."},
    {"check_includes", ""},
    {"check_verify", ""},
    {"check_base", "check"},
    {"check_judge", ""},
    {"make_check", R"src(std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<token_check>();
}
)src"},
};

const std::map<std::string, std::string> dialogue_check_parts = {
    {"check_what", "the judge of the manifest's `judge` line talks to the program and\n"
                   "// decides; the answer exported is the hidden figure, the number of\n"
                   "// tokens of the test, O(size of the test)."},
    {"check_includes", "#include <stdexcept>\n"},
    {"check_verify", "#include \"verify/verify.h\"\n"},
    {"check_base", "judged_check"},
    {"check_judge", "  using judged_check::judged_check;\n\n"},
    {"make_check", R"src(std::unique_ptr<runner::check> make_check(const runner::task_manifest& task,
                                          const std::filesystem::path& bin) {
  if (task.judge.empty()) throw std::runtime_error(task.path.string() + ": @task@ needs a judge line");
  return std::make_unique<token_check>(runner::resolve(task.judge, bin));
}
)src"},
};

constexpr const char* validator_source = R"src(// @task@_validator: the input validator of the tests, for judge
// packages. A test is valid when it is a canonical @format@ text, exactly
// as its generator writes it (tools/formats/@format@/). Exit 42 valid, 43
// not, one line on standard error; --report FILE writes what the test holds
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "@format@.h"
#include "validator.h"

int main(int argc, char** argv) { validator::run(argc, argv, @format@::format); }
)src";

constexpr const char* batch_statement = R"src(\problemname{@title@}

A token is a run of characters other than spaces and line breaks, as long as
it goes: the text \texttt{12 -3} holds two tokens. Count the tokens of the
input.

\section*{Input}

The input is a test in the \texttt{@format_tex@} format, within these bounds:
\begin{itemize}
@bounds@\end{itemize}

\section*{Output}

Print one line with one integer: the number of tokens of the input.
)src";

constexpr const char* dialogue_statement = R"src(\problemname{@title@}

The judge holds a test in the \texttt{@format_tex@} format, within these
bounds:
\begin{itemize}
@bounds@\end{itemize}
Its figure is the number of its tokens: runs of characters other than spaces
and line breaks, as long as they go. Find the figure by asking whether it is
at least a number of your choice.

\section*{Input}

The input is the replies to your queries, one per line, as described under
Interaction below; there is no other input.

\section*{Output}

Your queries and, last, your answer, one per line, as described under
Interaction below.

\section*{Interaction}

This is an interactive problem. To ask a query, write a line
\begin{verbatim}
? k
\end{verbatim}
where $k$ is a non-negative integer of at most $18$ digits, without leading
zeros. The reply is a line holding the word \texttt{YES} when the figure is at
least $k$, and the word \texttt{NO} otherwise. You may ask at most
$@limit@$ queries. When you know the figure $f$, write the line
\begin{verbatim}
! f
\end{verbatim}
and end your program. Flush standard output after every line you write.

In the sample interaction, the test holds $@sample_figure@$ tokens.
)src";

constexpr const char* batch_program = R"src(// @task@: the number of tokens of standard input (runs of bytes other
// than whitespace), written by `runner --new` as a working example.
//
// O(size of the input) time, O(1) memory. Verified by `runner @task@`.
#include <cctype>
#include <cstdio>

int main() {
  long long tokens = 0;
  bool in_token = false;
  for (int c; (c = std::getchar()) != EOF;) {
    const bool blank = std::isspace(c) != 0;
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  if (std::ferror(stdin)) {
    std::fputs("@task@: cannot read standard input\n", stderr);
    return 1;
  }
  std::printf("%lld\n", tokens);
}
)src";

constexpr const char* batch_wrong = R"src(// @task@_lines: the wrong solution, which counts the line breaks
// instead of the tokens: right only where every line holds one token, so
// each test with a line of two tokens or more gets WA.
//
// O(size of the input) time, O(1) memory. Verified by `runner @task@`.
#include <cstdio>

int main() {
  long long lines = 0;
  for (int c; (c = std::getchar()) != EOF;) lines += c == '\n' ? 1 : 0;
  std::printf("%lld\n", lines);
}
)src";

// The program of the dialogue, and with another answer its wrong solution.
constexpr const char* dialogue_program = R"src(// @program@: @what@
//
// At most 2 * (floor(log2 f) + 1) queries for a figure f >= 1; O(1) memory.
// Verified by `runner @task@`.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the figure is at least k. A reply other than YES or NO ends the
// program.
bool at_least(long long k) {
  std::printf("? %lld\n", k);
  std::fflush(stdout);
  char reply[8] = "";
  if (std::scanf("%7s", reply) != 1 || (std::strcmp(reply, "YES") != 0 && std::strcmp(reply, "NO") != 0)) {
    std::fputs("@program@: expected YES or NO from the judge\n", stderr);
    std::exit(1);
  }
  return reply[0] == 'Y';
}

}  // namespace

int main() {
  long long yes = 0, no = 1;  // the figure is at least `yes` and below `no`
  while (at_least(no)) {
    yes = no;
    no *= 2;
  }
  while (no - yes > 1) {
    const long long mid = yes + (no - yes) / 2;
    (at_least(mid) ? yes : no) = mid;
  }
  std::printf("! %lld\n", @answer@);
}
)src";

constexpr const char* dialogue_program_what = R"src(finds the hidden figure (the number of tokens of the judge's
// test) by asking the judge "? k", whether it is at least k: doubling k
// from 1 to the first NO, then halving the gap between the last YES and that
// NO. Written by `runner --new` as a working example.)src";

constexpr const char* dialogue_wrong_what = R"src(the wrong solution of @task@:
// its search, but it answers one past the figure (the least k the judge
// said NO to), so every test gets WA.)src";

constexpr const char* judge_source = R"src(// @task@_judge: the judge of the dialogue, with a contest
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
)src";

constexpr const char* judge_cmake = R"src(# @task@: the judge of the dialogue.
add_task_tool(@task@_judge @task@_judge.cpp)
target_link_libraries(@task@_judge PRIVATE protocol)
)src";

// The letter after the greatest that the manifests of `tasks` give, or
// the first free one once Z is taken: a new task goes at the set's end.
std::string next_label(const fs::path& tasks) {
  std::string taken;
  for (const fs::directory_entry& e : fs::directory_iterator(tasks)) {
    if (fs::exists(e.path() / "task.txt")) taken += read_manifest(e.path() / "task.txt").label;
  }
  const char last = taken.empty() ? 'A' - 1 : *std::max_element(taken.begin(), taken.end());
  if (last < 'Z') return std::string(1, static_cast<char>(last + 1));
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (taken.find(c) == std::string::npos) return std::string(1, c);
  }
  throw std::runtime_error("every label from A to Z is taken in " + tasks.string());
}

// The manifest: its lines up to the reasons, which need the tests measured.
std::string manifest_head(const new_task& t, const format_example& e, const std::string& wrong) {
  std::string text = filled(
      "# A working example written by `runner --new`, in the @format@ format:\n"
      "# the answer is the number of tokens of the input, a figure every input\n"
      "# has" +
          std::string(t.interactive ? "; the judge hides it behind a dialogue" : "") +
          ". Replace it with the task:\n"
          "# its limits, programs, wrong solutions, tests and the reasons below.\n"
          "label @label@\ntime_limit 1\nmemory_limit 256\nformat @format@\n",
      {{"format", t.format}, {"label", next_label(t.tasks)}});
  if (t.interactive) text += "judge " + t.name + "_judge\n";
  text += "program " + t.name + "\n";
  text += t.interactive ? "# One past the figure: every test.\n"
                        : "# The lines counted, not the tokens: every test with a line of two tokens or more.\n";
  text += "wrong WA " + wrong + "\n\n";
  for (std::size_t i = 0; i < e.tests.size(); ++i) {
    text += "test " + e.tests[i] + "\n";
    if (i == 0 && t.interactive) text += "# The statement shows its dialogue (sample1.interaction).\n";
    if (i == 0) text += "sample\n";
  }
  return text + "stress " + e.stress + "\n";
}

struct made_test {
  std::string text;
  test_case measured;
};

made_test generate(const new_task& t, const std::string& line, std::size_t index, const fs::path& work) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t space = line.find(' ', at);
    words.push_back(line.substr(at, space - at));
    at = space == std::string::npos ? line.size() : space + 1;
  }
  const proc::command cmd{(t.bin / words[0]).string(), {words.begin() + 1, words.end()}};
  const fs::path out = work / std::to_string(index);
  const proc::limited_run g = proc::run_limited(cmd, "/dev/null", out, 60, 120);
  if (g.wall_killed || g.end.signal != 0 || g.end.exit_code != 0) {
    throw std::runtime_error("the template's test `" + line + "` cannot be made: " + cmd.path +
                             " failed (is it built?): " + g.end.err.substr(0, g.end.err.find('\n')));
  }
  made_test m{proc::slurp(out), {}};
  validator_report got;
  try {
    got = read_validator_report(format_report(t.format, m.text));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("the template's test `" + line + "` is not a valid " + t.format + " test: " + e.what());
  }
  m.measured.name = t.name + "/" + (index < 9 ? "0" : "") + std::to_string(index + 1);
  m.measured.input = out;
  m.measured.quantities = std::move(got.quantities);
  m.measured.reached = std::move(got.reached);
  m.measured.classes = std::move(got.classes);
  m.measured.in_class = std::move(got.in_class);
  return m;
}

// The manifest's reasons for the bounds and classes that `tests` leave
// unreached, found as the runner finds them.
std::string template_reasons(const new_task& t, const std::vector<test_case>& tests) {
  task_manifest none;
  none.name = t.name;
  std::string text;
  const reported_lists lists = task_lists(tests);
  for (const bound_row& r : bound_rows(none, lists.quantities, tests)) {
    if (!both_ends_reached(r)) {
      text += "bound " + std::string(r.q.name) +
              " the template's tests are small; the setter's to replace with a test or a reason\n";
    }
  }
  for (const class_row& r : class_rows(none, lists.classes, tests)) {
    if (r.first_test.empty()) {
      text += "class " + std::string(r.c.name) +
              " the template's tests have none; the setter's to replace with a test or a reason\n";
    }
  }
  return text.empty() ? "" : "\n# What the tests leave unreached, measured on them.\n" + text;
}

// The statement's list of the bounds that the template's validator reports.
std::string bounds_items(const std::vector<test_case>& tests) {
  std::string items;
  for (const task_quantity& q : task_lists(tests).quantities) {
    const std::string n = q.name;
    items += "  \\item \\texttt{" + tex_escaped(n) + "} from $@" + n + ".lo@$ to $@" + n + ".hi@$;\n";
  }
  if (!items.empty()) items.replace(items.size() - 2, 1, ".");
  return items;
}

}  // namespace

bool task_name_ok(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  }
  return true;
}

fs::path programs_folder(const fs::path& tasks) {
  fs::path dir = tasks.lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();
  if (dir.filename() == "." || dir.filename() == "..") return fs::weakly_canonical(dir).parent_path();
  return dir.parent_path();
}

std::vector<fs::path> write_new_task(const new_task& t) {
  if (!task_name_ok(t.name)) throw std::invalid_argument("not a task name: " + t.name);
  const format_example e = example_of(t.format);
  if (!fs::is_directory(t.tasks)) throw std::runtime_error("no tasks folder at " + t.tasks.string());
  const fs::path folder = t.tasks / t.name, program_dir = programs_folder(t.tasks) / t.name;
  for (const fs::path& p : {folder, program_dir}) {
    if (fs::exists(fs::symlink_status(p))) throw std::runtime_error(p.string() + " exists; not writing over it");
  }

  std::vector<test_case> measured;
  std::string sample;
  {
    const proc::temp_dir work("runner-new");
    for (std::size_t i = 0; i < e.tests.size(); ++i) {
      made_test m = generate(t, e.tests[i], i, work.path);
      if (i == 0) sample = m.text;
      measured.push_back(std::move(m.measured));
    }
  }

  const std::string wrong = t.name + (t.interactive ? "_off_by_one" : "_lines");
  const std::map<std::string, std::string> values = {
      {"task", t.name},
      {"format", t.format},
      {"format_tex", tex_escaped(t.format)},
      {"title", title_of(t.name)},
      {"limit", std::to_string(query_limit)},
      {"sample_figure", std::to_string(words_of(sample))},
      {"token_count", token_count_source},
  };
  const std::string window =
      "\n# The time-limit window: judge builds timed alone by `runner --time-limits`,\n"
      "# which rewrites these lines.\n"
      "no_time_window the template's: `runner --time-limits " +
      t.name + "` records the window here\n";
  std::vector<std::pair<fs::path, std::string>> files = {
      {folder / "task.txt", manifest_head(t, e, wrong) + template_reasons(t, measured) + window},
      {folder / "check.cpp",
       filled(filled(check_source, t.interactive ? dialogue_check_parts : batch_check_parts), values)},
      {folder / "validator.cpp", filled(validator_source, values)},
      // The bounds' placeholders go in after the filling, which would take them for its own.
      {folder / "statement.tex",
       filled(filled(t.interactive ? dialogue_statement : batch_statement, values),
              {{"bounds", bounds_items(measured)}})},
  };
  if (t.interactive) {
    files.push_back({folder / "CMakeLists.txt", filled(judge_cmake, values)});
    files.push_back({folder / (t.name + "_judge.cpp"), filled(judge_source, values)});
    files.push_back({folder / "sample1.interaction", dialogue_of(words_of(sample))});
    std::map<std::string, std::string> program = values;
    program["program"] = wrong;
    program["what"] = filled(dialogue_wrong_what, values);
    program["answer"] = "no";
    files.push_back({folder / "wrong" / (wrong + ".cpp"), filled(dialogue_program, program)});
    program["program"] = t.name;
    program["what"] = dialogue_program_what;
    program["answer"] = "yes";
    files.push_back({program_dir / (t.name + ".cpp"), filled(dialogue_program, program)});
  } else {
    files.push_back({folder / "wrong" / (wrong + ".cpp"), filled(batch_wrong, values)});
    files.push_back({program_dir / (t.name + ".cpp"), filled(batch_program, values)});
  }

  std::vector<fs::path> written;
  for (const auto& [path, text] : files) {
    fs::create_directories(path.parent_path());
    proc::write_file(path, text);
    written.push_back(path);
  }
  return written;
}

}  // namespace runner
