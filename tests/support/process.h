// Runs a built program as a child process for end-to-end tests: feeds it a
// given standard input, collects standard output and standard error in full
// (all three pipes are served together, so no pipe fills up unread) and
// reports how it ended.
#pragma once

#include <string>
#include <vector>

struct run_result {
  std::string out;
  std::string err;
  int exit_code = -1;  // valid when signal == 0
  int signal = 0;      // the signal that ended the child, or 0
  long peak_kib = 0;   // its peak resident memory (and its waited-for children's)
};

struct run_options {
  std::string input;
  // When non-zero, the child's stack limit (soft and hard, as `ulimit -s`
  // sets both) in bytes.
  unsigned long stack_limit = 0;
  // When non-zero, the most memory the child may allocate, in bytes: its
  // address space (as `ulimit -v` sets it). Under AddressSanitizer, whose
  // shadow memory needs terabytes of address space, it is instead the
  // largest single allocation the sanitizer's allocator grants (one beyond
  // it ends the child with the sanitizer's out-of-memory report, which
  // fails the test as any report does).
  unsigned long memory_limit = 0;
};

// Path of a program in the build's bin directory.
std::string program_path(const std::string& name);

// Runs `path` with `args` (argv[0] is `path`). Also records a test failure
// when standard error shows a sanitizer report.
run_result run_program(const std::string& path, const std::vector<std::string>& args,
                       const run_options& options = {});
