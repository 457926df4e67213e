// Runs a built program as a child process for end-to-end tests: feeds it a
// given standard input, collects its standard output in full and its
// standard error (the first proc::err_kept_bytes), and reports how it ended.
// The child starts through the setter's tools' spawner (tools/process), as
// every program the runner judges does: its peak memory is its own, and it
// starts with the spawner's signal set-up, limits and environment (the
// environment this test program had when it started).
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
  // sets both); otherwise its stack is unlimited, as judges give it.
  long stack_limit_mib = 0;
  // When non-zero, the memory the child may use, as the runner holds it
  // (proc::spawn_options::memory_limit_mib): resident memory, and an
  // address-space ceiling beyond it outside the sanitizer build.
  long memory_limit_mib = 0;
};

// Why the kernel gives a program under test no sandbox on this machine
// (proc::sandbox_refusal, asked once); empty where it does.
const std::string& sandbox_refusal();

// First thing in a test (or a fixture's SetUp) whose runs need the sandbox:
// skips it, saying why, where the kernel refuses one.
#define SKIP_WITHOUT_SANDBOX()                                                      \
  do {                                                                              \
    if (!sandbox_refusal().empty()) {                                               \
      GTEST_SKIP() << "the kernel refuses the sandbox's namespaces: " << sandbox_refusal(); \
    }                                                                               \
  } while (false)

// Path of a program in the build's bin directory.
std::string program_path(const std::string& name);

// Runs `path` with `args` (argv[0] is `path`); throws std::runtime_error
// when it cannot be started. Also records a test failure when standard
// error shows a sanitizer report.
run_result run_program(const std::string& path, const std::vector<std::string>& args,
                       const run_options& options = {});
