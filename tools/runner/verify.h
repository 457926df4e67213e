// Verifying one task: generate its tests, run every program on every test
// under the task's limits, check every answer, and compare each verdict with
// the one the manifest expects.
//
// Runs go in parallel on `jobs` threads; a run that ends within 20 % of the
// time limit, or past it, is run again alone afterwards, and that run counts.
// CPU time (user + system, from the kernel's accounting of the finished
// child) decides TL; real time past twice the limit and a second kills a
// program that sleeps or waits. Peak resident memory decides ML.
//
// Tested by tests/runner_test.cpp (every verdict on purpose) and by the main
// job on the whole problem set.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "checks.h"
#include "manifest.h"
#include "process.h"

struct settings {
  std::filesystem::path bin;   // programs, generators, checker and judge
  int jobs = 1;
  bool check_deterministic = false;  // generate every test twice and compare
};

struct run_result {
  verdict v = verdict::skip;
  std::string detail;  // why, when not OK
  double cpu_seconds = 0, wall_seconds = 0;
  long peak_kib = 0;
  long queries = -1;  // interactive runs
};

struct task_outcome {
  std::vector<test_case> tests;
  std::vector<std::vector<run_result>> runs;  // [test][program], in manifest order
  std::vector<std::string> failures;          // one paragraph per unexpected verdict
};

// The verdict the manifest expects of program `p` on test `test`.
verdict expected_verdict(const task_manifest& task, std::size_t test, std::size_t p);

// The programs' and the judge's commands, resolved in `bin`.
command resolve(const std::vector<std::string>& words, const std::filesystem::path& bin);

// Writes test `name` with `generator` to the file `input`, validates it and
// prepares its answer (next to it, with ".a" appended). Throws
// std::runtime_error when the generator fails, the test is invalid or
// (check_deterministic) a second run writes other bytes.
test_case make_test(const task_manifest& task, const std::vector<std::string>& generator,
                    const std::string& name, const std::filesystem::path& input,
                    const settings& s);
// The same for a test given as its text; `regenerate` says where it came from.
test_case make_test_from_text(const task_manifest& task, const std::string& text,
                              const std::string& name, const std::string& regenerate,
                              const std::filesystem::path& input);

// `cmd` as one shell command line, quoted where needed.
std::string shell_line(const command& cmd);

// Runs every program of `task` on one prepared test, one after another, and
// judges each (agree: against the first program). Skips none.
std::vector<run_result> run_test(const task_manifest& task, test_case& t, const settings& s);

// The whole task, in a work folder of its own under `dir`. `progress` is
// called with a short state text as runs finish. Throws std::runtime_error
// when a test cannot be made.
task_outcome verify_task(const task_manifest& task, const std::filesystem::path& dir,
                         const settings& s, const std::function<void(const std::string&)>& progress);
