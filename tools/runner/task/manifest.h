// A task's manifest, tasks/<task>/task.txt: the one file that says what the
// problem-set runner verifies for a task, so that each limit and each test
// is written once. Plain text, one entry per line, `#` to the end of a line
// is a comment, words are separated by blanks:
//
//   label C                 the task's letter in the problem set, A to Z: the set's
//                           order (tasks without one come last, by name); an
//                           export labels its problems A, B, ... in this order
//   time_limit 2            CPU seconds a run may use (decimal, > 0)
//   memory_limit 256        MiB of peak resident memory a run may use (integer, > 0)
//   output_limit 8          MiB a run may write to standard output (integer, > 0;
//                           default 8, the judges' default); every answer must
//                           stay under half of it, as judges ask
//   ac_to_time_limit 2      how far the limit must stay above every submission
//                           that may not time out: at least its slowest recorded
//                           time times this (decimal, >= 2, the format's default)
//   time_limit_to_tle 1.5   ... and every required time-out must still run at the
//                           limit times this (decimal, >= 1.5, the default)
//   time_resolution 0.5     the limit is a multiple of this many seconds
//                           (decimal, > 0; default whole seconds)
//   timed_on TEXT           the machine the timing lines were measured on
//   timing PROGRAM S H TEST ...  written by `runner --time-limits` (time_window.h):
//                           PROGRAM's judge build took S CPU seconds on the test
//                           whose generator line is TEST... and whose input hashes
//                           to H; for a required time-out, S is how far it ran
//                           before it was stopped, still running
//   untimed PROGRAM REASON  a required time-out that the wall clock stops, not
//                           its CPU time: it bounds no limit, and the 2025-09
//                           package says so with the reason
//   no_time_window REASON   why the limit was not chosen from timing lines (a
//                           fixture's tiny test set); such a task has no package
//   format sequence         the input format, a shared one (test_formats.h) or
//                           `own`, defined by the task's validator; the
//                           validator checks every test
//   judge circle_judge ...  the interactive judge, for a task whose check asks for one
//   checker NAME            a batch task's checker, a program of the bin folder
//                           called as judges call an output validator (`NAME
//                           input answer feedback_dir/ < output`, 42 accepted,
//                           43 wrong answer), in place of comparing tokens
//   float_absolute_tolerance 1e-6   the comparison of tokens (no checker, no
//   float_relative_tolerance 1e-6   check.cpp): an answer token that is a
//                           decimal number matches an output token within
//                           either tolerance of its value (decimal, >= 0;
//                           default none: tokens match as text), named as
//                           the judges' default output validator's flags
//   program mex_scan ...    an accepted solution, with its arguments; the first
//                           one listed is the task's reference
//   wrong WA NAME ...       a wrong or slow solution: it must get the verdict (WA,
//                           PE, TL, ML, OLE or RE) on at least one test, and that
//                           verdict or OK on every other
//   test sequence_gen ...   one test: a generator command line (seed included)
//   test_file data/x.in     one hand-made test: a file of the task's folder, by
//                           its path from there (no '..', not absolute); made,
//                           validated and shown as a generated one, under the
//                           name `test_file data/x.in` where a generator line
//                           would stand
//   expect PROGRAM VERDICT  for the test just above: PROGRAM's expected verdict
//                           instead of OK (or instead of the wrong solution's
//                           rule), one of OK WA PE TL ML OLE RE, or `skip`
//   sample                  the test just above is a sample: a judge package
//                           shows it in the statement (package.h); at least
//                           one test is
//   stress sequence_gen ... a random small test for --stress; a seed is appended
//   bound QUANTITY REASON   why the tests do not reach an end of the bound of
//                           QUANTITY (a name its validator reports); the
//                           runner fails a bound left unreached without one,
//                           and a reason for a bound reached at both ends
//   class NAME REASON       why no test is in the input class NAME (a class its
//                           validator reports);
//                           the runner fails a class without a test and
//                           without one, and a reason for a class with a test
//
// Two test lines with the same command are an error: they make one test twice.
//
// Commands name executables of the bin folder, each one that the build
// makes (bin/targets.txt: targets.h), else the runner names the line. A
// task's check, registered under the folder's name (tasks/<task>/check.cpp),
// gives the answers from its own model and judges; a folder without
// check.cpp gets the default check (check.h: make_check): the reference's
// outputs are the answers, and outputs are compared with them token by
// token, or by the `checker`. time_limit, memory_limit, format, one program
// and one test, a sample, are required.
//
// Reading is linear in the file's size. Tested by tests/runner_test.cpp.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "task/verdict.h"

namespace runner {

struct program {
  std::string label;                  // the command's words joined by spaces, as tables show it
  std::vector<std::string> command;   // executable and arguments
  std::optional<verdict> must_fail;   // a wrong solution: the verdict it must get somewhere
  int line = 0;                       // where in the manifest, 1-based
};

struct test_line {
  std::vector<std::string> command;       // generator and its arguments; {"test_file", PATH} for a file
  std::map<std::size_t, verdict> expect;  // program index -> the verdict written for this test
  int line = 0;                           // where in the manifest, 1-based
  bool sample = false;
  std::filesystem::path file = {};        // a hand-made test's file, or empty
};

// One figure of the time-limit window (time_window.h).
struct timing_line {
  std::string program;                // a program's label, one word
  double seconds = 0;                 // CPU seconds
  std::string input_hash;             // content_hash of the test's input, its first 16 digits
  std::vector<std::string> test;      // the test's generator line
  int line = 0;
};

// The tolerances of the comparison of tokens (check.h: first_token_difference).
struct float_tolerance {
  std::optional<double> absolute, relative;  // nullopt: none
  bool any() const { return absolute || relative; }
};

struct task_manifest {
  std::string name;  // the task folder's name
  std::filesystem::path path;
  std::string label;      // one capital letter, or empty
  double time_limit = 0;  // seconds
  long memory_limit_mib = 0;
  long output_limit_mib = 8;
  double ac_to_time_limit = 2, time_limit_to_tle = 1.5;
  double time_resolution = 0;  // 0: whole seconds
  std::string timed_on;
  std::vector<timing_line> timings;
  std::map<std::string, std::string> untimed;  // program -> why no CPU time bounds it
  std::string no_window_reason;
  std::string format;
  int format_line = 0;  // the `format` line's number, for the runner's message on a format it lacks
  std::vector<std::string> judge;
  std::string checker;       // a batch task's checker program; empty: none
  int checker_line = 0;
  float_tolerance tolerance;
  int judge_line = 0;
  std::vector<program> programs;  // in manifest order; the first, an accepted one, is the reference
  std::vector<test_line> tests;
  std::vector<std::vector<std::string>> stress;
  std::vector<int> stress_lines;  // [stress line]: where in the manifest
  std::map<std::string, std::string> bound_reasons;  // quantity -> why its bound is not reached
  std::map<std::string, std::string> class_reasons;  // input class -> why no test is in it
  // The line of each reason above, for the message on a name the task lacks
  // (manifest_name_faults).
  std::map<std::string, int> bound_lines, class_lines;
};

// The words of `command` joined by single spaces.
std::string join_words(const std::vector<std::string>& command);

// Whether the test is a hand-made file rather than a generator's output.
inline bool from_file(const test_line& t) { return !t.file.empty(); }

// A manifest's number as text, shortest form ("%g"): 2, 0.5, 3.75.
std::string number_text(double v);

// Reads and checks the manifest at `path` (the task's name is its folder's).
// Throws std::runtime_error with "PATH:LINE: what is wrong" on any mistake.
task_manifest read_manifest(const std::filesystem::path& path);

}  // namespace runner
