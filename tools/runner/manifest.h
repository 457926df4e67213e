// A task's manifest: the one file that says what the problem-set runner
// verifies for a task. Plain text, one entry per line, `#` to the end of a
// line is a comment, words are separated by blanks:
//
//   time_limit 2            CPU seconds a run may use (decimal, > 0)
//   memory_limit 256        MiB of peak resident memory a run may use (integer, > 0)
//   format sequence         the input format; its validator checks every test
//   check mex               how answers are checked (see checks.h)
//   judge circle_judge ...  the interactive judge (only with `check judge`)
//   program mex_scan ...    a program of the task, with its arguments; the first
//                           one listed is the reference for `check agree`
//   test sequence_gen ...   one test: a generator command line (seed included)
//   expect PROGRAM VERDICT  for the test just above: PROGRAM's expected verdict
//                           instead of OK, one of OK WA PE TL ML RE, or `skip`
//   stress sequence_gen ... a random small test for --stress; a seed is appended
//
// Commands name executables of the bin folder. time_limit, memory_limit,
// format, check, one program and one test are required.
//
// Reading is linear in the file's size. Tested by tests/runner_test.cpp.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "verdict.h"

struct test_line {
  std::vector<std::string> command;  // generator and its arguments
  std::map<std::string, verdict> expect;  // program label -> verdict other than OK
  int line = 0;  // where in the manifest, 1-based
};

struct task_manifest {
  std::string name;  // the task folder's name
  std::filesystem::path path;
  double time_limit = 0;  // seconds
  long memory_limit_mib = 0;
  std::string format, check;
  std::vector<std::string> judge;
  std::vector<std::vector<std::string>> programs;  // each: executable and arguments
  std::vector<test_line> tests;
  std::vector<std::vector<std::string>> stress;
};

// The words of `command` joined by single spaces: a program's label in the
// tables, and the key of `expect`.
std::string join_words(const std::vector<std::string>& command);

// Reads and checks the manifest at `path`. Throws std::runtime_error with
// "PATH:LINE: what is wrong" on any mistake.
task_manifest read_manifest(const std::filesystem::path& path);
