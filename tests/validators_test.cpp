// The input validators of the tasks end to end, found from the tasks'
// folders (TASKS_DIR, and the fixture task's): for each task, tests that
// its manifest's test lines write are accepted (exit 42), and every
// kind of junk a judge feeds made from them is rejected (exit 43, one line
// on standard error): an empty file, random bytes, whitespace added where
// there is whitespace already, a leading zero, tokens or a blank line after
// the end, CRLF line ends, a missing final line break; with --report FILE
// among the judges' words, the same verdict and line, and FILE written on
// a valid test alone, with the task's own bounds and classes. Also: the message
// names the first byte that differs from the canonical layout, bitonic_count's
// own bound holds at 10000/10001 values (where the format alone allows
// more), and standard input that cannot be read is a failure, not a verdict.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "task/manifest.h"
#include "support/process.h"
#include "support/tasks.h"

namespace fs = std::filesystem;

namespace {

struct task_case {
  std::string validator;
  // Its tests' lines: generator command lines, or hand-made files.
  std::vector<runner::test_line> tests;
};

// Every task of the problem set, then the fixture task, from their
// manifests: the task's validator and, of each generator its test lines
// use, the first three lines, which run from the smallest tests up, so
// that the suite stays quick.
std::vector<task_case> read_tasks() {
  std::vector<task_case> tasks;
  for (const fs::path& folder : every_task_folder()) {
    const runner::task_manifest m = runner::read_manifest(folder / "task.txt");
    task_case task{m.name + "_validator", {}};
    std::map<std::string, int> taken;
    for (const runner::test_line& t : m.tests) {
      if (taken[t.command.at(0)]++ < 3) task.tests.push_back(t);
    }
    tasks.push_back(std::move(task));
  }
  return tasks;
}

const std::vector<task_case>& all_tasks() {
  static const std::vector<task_case> tasks = read_tasks();
  return tasks;
}

std::string generate(const runner::test_line& t) { return test_text(t.command, t.file); }

run_result validate(const std::string& validator, const std::string& text) {
  return run_program(program_path(validator), {}, {.input = text});
}

// Text with `what` inserted at `pos`; empty (a case to skip) when pos is npos.
std::string inserted(const std::string& text, std::size_t pos, const std::string& what) {
  if (pos == std::string::npos) return "";
  return text.substr(0, pos) + what + text.substr(pos);
}

std::string replaced_all(std::string text, char from, const std::string& to) {
  std::string out;
  for (char c : text) out += c == from ? to : std::string(1, c);
  return out;
}

// The junk variants of a valid text, each with what it is. Variants that do
// not apply to this text (no space in it) come out empty and are skipped.
std::vector<std::pair<std::string, std::string>> junk(const std::string& text) {
  std::mt19937 rng(static_cast<unsigned>(text.size()));
  std::string bytes;
  for (int i = 0; i < 64; ++i) bytes += static_cast<char>(rng() % 256);
  const std::size_t first_space = text.find(' '), first_break = text.find('\n');
  const std::size_t first_digit = text.find_first_of("0123456789");
  const std::size_t last_token = text.find_last_of(" \n", text.size() - 2) + 1;
  return {
      {"an empty file", ""},
      {"random bytes", bytes},
      {"random bytes after the test", text + bytes},
      {"a space doubled", inserted(text, first_space, " ")},
      {"a line break doubled", inserted(text, first_break, "\n")},
      {"a space before a line break", inserted(text, first_break, " ")},
      {"a line break after a space", inserted(text, first_space + 1, "\n")},
      {"a tab for a space", first_space == std::string::npos
                                ? ""
                                : text.substr(0, first_space) + "\t" + text.substr(first_space + 1)},
      {"a space at the start", " " + text},
      {"a leading zero on the first number", inserted(text, first_digit, "0")},
      {"a leading zero on the last number",
       inserted(text, text.find_first_of("0123456789", last_token), "0")},
      {"a token after the end", text + "1\n"},
      {"a word after the end", text + "x"},
      {"a blank line after the end", text + "\n"},
      {"a space after the end", text + " "},
      {"CRLF line ends", replaced_all(text, '\n', "\r\n")},
      {"no final line break", text.substr(0, text.size() - 1)},
  };
}

TEST(Validators, AcceptGeneratedTestsAndRejectJunk) {
  ASSERT_FALSE(all_tasks().empty());
  for (const task_case& task : all_tasks()) {
    EXPECT_FALSE(task.tests.empty()) << task.validator;
    for (const runner::test_line& t : task.tests) {
      const std::string text = generate(t);
      const std::string where = task.validator + " on " + runner::join_words(t.command);
      ASSERT_FALSE(text.empty()) << where;
      run_result r = validate(task.validator, text);
      EXPECT_EQ(r.exit_code, 42) << where << ": " << r.err;
      EXPECT_EQ(r.err, "valid\n") << where;
      for (const auto& [what, variant] : junk(text)) {
        if (variant.empty() && what != "an empty file") continue;
        r = validate(task.validator, variant);
        EXPECT_EQ(r.exit_code, 43) << where << " with " << what;
        EXPECT_EQ(r.err.rfind("invalid: ", 0), 0u) << where << " with " << what << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << where << " with " << what << ": " << r.err;
        EXPECT_EQ(r.out, "") << where;
      }
    }
  }
}

// A text the format's parse accepts but the writer lays out otherwise: the
// message names the first differing byte (0-based offset, 1-based line).
TEST(Validators, NameTheFirstDifferenceFromTheCanonicalLayout) {
  const std::string layout = "invalid: not in the canonical layout: at offset ";
  struct Case { std::string validator, text, err; };
  const std::vector<Case> cases = {
      {"mex_scan_validator", "3\n1  2 3\n", layout + "4 (line 2) ' ' stands where '2' belongs"},
      {"mex_scan_validator", "3\n1 2 3", layout + "7 (line 2) the text ends where '\\n' belongs"},
      {"mex_scan_validator", "3\n1 2 3\n\n", layout + "8 (line 3) '\\n' follows the end of the test"},
      {"mex_scan_validator", "3\r\n1 2 3\r\n", layout + "1 (line 1) '\\r' stands where '\\n' belongs"},
      {"mex_scan_validator", "3\n1\t2 3\n", layout + "3 (line 2) '\\t' stands where ' ' belongs"},
      {"circle_seek_validator", "3 4 10\n", layout + "1 (line 1) ' ' stands where '.' belongs"},
      {"root_report_validator", "2\n1 2\n0 \n", layout + "7 (line 3) ' ' stands where '\\n' belongs"},
      // What the format itself rejects comes with the format's message.
      {"mex_scan_validator", "3\n1 02 3\n",
       "invalid: value 2: expected a decimal integer, found '02'"},
      {"mex_scan_validator", "3\n1 2 3 4\n", "invalid: extra token '4' after the last value"},
      {"queue_rows_validator", "0 1\npop\n",
       "invalid: command 1 (pop): the first queue is empty"},
  };
  for (const Case& c : cases) {
    run_result r = validate(c.validator, c.text);
    EXPECT_EQ(r.exit_code, 43) << c.text;
    EXPECT_EQ(r.err, c.err + "\n") << c.text;
  }
}

std::string sequence_of(int n) {
  std::string text = std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i % 7 - 3) + (i == n ? "\n" : " ");
  return text;
}

// bitonic_count's tests hold at most 10000 values; the sequence format, and
// so mex_scan's validator, allows up to 10^6.
TEST(Validators, BitonicCountHoldsItsOwnBound) {
  run_result r = validate("bitonic_count_validator", sequence_of(10000));
  EXPECT_EQ(r.exit_code, 42) << r.err;
  r = validate("bitonic_count_validator", sequence_of(10001));
  EXPECT_EQ(r.exit_code, 43);
  EXPECT_EQ(r.err,
            "invalid: n = 10001 is above 10000, the most values this task's time limit allows\n");
  r = validate("mex_scan_validator", sequence_of(10001));
  EXPECT_EQ(r.exit_code, 42) << r.err;
}

// --report FILE, anywhere among other words, changes no verdict or line,
// and writes FILE on a valid test only: its quantities, then its classes.
TEST(Validators, ReportWhatAValidTestHoldsAndChangeNothingElse) {
  ASSERT_FALSE(all_tasks().empty());
  const proc::temp_dir dir("validators_test");
  const std::string report = (dir.path / "report").string();
  for (const task_case& task : all_tasks()) {
    const std::string text = generate(task.tests.at(0));
    for (const std::string& input : {text, text + "x", std::string()}) {
      const run_result alone = validate(task.validator, input);
      for (const std::vector<std::string>& words : {std::vector<std::string>{"--report", report},
                                                    {testing::TempDir(), "--report", report, "--"}}) {
        std::filesystem::remove(report);
        const run_result r = run_program(program_path(task.validator), words, {.input = input});
        EXPECT_EQ(r.exit_code, alone.exit_code) << task.validator;
        EXPECT_EQ(r.err, alone.err) << task.validator;
        ASSERT_EQ(fs::exists(report), r.exit_code == 42) << task.validator;
        if (r.exit_code != 42) continue;
        const std::string lines = proc::slurp(report);
        EXPECT_EQ(lines.rfind("quantity ", 0), 0u) << task.validator << ": " << lines;
        EXPECT_NE(lines.find("\nclass "), std::string::npos) << task.validator << ": " << lines;
        EXPECT_EQ(lines.find("\nquantity ", lines.find("\nclass ")), std::string::npos) << lines;
      }
    }
  }
}

// What a task adds to its format shows in its report: bitonic_count's n up
// to 10000 (the format's 10^6 for mex_scan), root_report's root_n after
// children_list's classes, circle_seek's near_boundary after circle's; a
// quantity that the test holds no value of reads "- -".
TEST(Validators, ReportTheTasksOwnBoundsAndClasses) {
  const proc::temp_dir dir("validators_test");
  const fs::path report = dir.path / "report";
  struct Case { std::string validator, text, line; };
  const std::vector<Case> cases = {
      {"bitonic_count_validator", "3\n5 -1 5\n", "quantity n 1 10000 0 3 3\n"},
      {"mex_scan_validator", "3\n5 -1 5\n", "quantity n 1 1000000 0 3 3\nquantity value -2147483648 2147483647 0 -1 5\n"},
      {"mex_scan_validator", "3\n5 -1 5\n", "class both_signs 1 negative values and values of zero or more\n"},
      {"root_report_validator", "2\n0\n1 1\n", "class root_n 1 two vertices or more, the root at vertex n\n"},
      {"root_report_validator", "2\n1 2\n0\n", "class root_n 0 two vertices or more, the root at vertex n\n"},
      {"circle_seek_validator", "0.000000 0.000000 0.500000\n",
       "class near_boundary 1 the origin at most 1 inside the boundary\n"},
      {"queue_rows_validator", "0 1\njoin\n", "quantity value -2147483648 2147483647 0 - -\n"},
  };
  for (const Case& c : cases) {
    const run_result r = run_program(program_path(c.validator), {"--report", report.string()}, {.input = c.text});
    ASSERT_EQ(r.exit_code, 42) << c.validator << " " << c.text << r.err;
    const std::string lines = proc::slurp(report);
    EXPECT_NE(lines.find(c.line), std::string::npos) << c.validator << ": " << c.line << " in\n" << lines;
  }
}

// A report that cannot be written is the validator's failure, not a verdict.
TEST(Validators, FailWhenTheReportCannotBeWritten) {
  const run_result r = run_program(program_path("mex_scan_validator"), {"--report", "/nonexistent/report"},
                                   {.input = sequence_of(3)});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, "fail: cannot write the report /nonexistent/report: No such file or directory\n");
}

// Standard input that is a folder cannot be read: neither 42 nor 43, and no
// exception or signal.
TEST(Validators, FailWhenStandardInputCannotBeRead) {
  ASSERT_FALSE(all_tasks().empty());
  for (const task_case& task : all_tasks()) {
    run_result r = run_program("/bin/sh", {"-c", "exec \"$0\" < \"$1\"",
                                           program_path(task.validator), testing::TempDir()});
    EXPECT_EQ(r.signal, 0) << task.validator;
    EXPECT_EQ(r.exit_code, 3) << task.validator;
    EXPECT_EQ(r.err, "fail: cannot read standard input: Is a directory\n") << task.validator;
  }
}

// Judges start a validator with words of their own (a feedback folder, the
// package's flags); none of them changes a verdict or its line.
TEST(Validators, IgnoreTheWordsJudgesPass) {
  const std::vector<std::vector<std::string>> words = {
      {testing::TempDir()},
      {testing::TempDir(), "case_sensitive", "space_change_sensitive"},
      {"--limit=1", "-x", "--"},
  };
  for (const std::string& text : {sequence_of(5), std::string("3\n1 2\n")}) {
    const run_result alone = validate("mex_scan_validator", text);
    for (const std::vector<std::string>& w : words) {
      const run_result r = run_program(program_path("mex_scan_validator"), w, {.input = text});
      EXPECT_EQ(r.exit_code, alone.exit_code) << testing::PrintToString(w);
      EXPECT_EQ(r.err, alone.err) << testing::PrintToString(w);
    }
  }
}

}  // namespace
