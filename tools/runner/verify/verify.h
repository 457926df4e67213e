// Verifying one task: make its tests, run every program on every test under
// the task's limits, and let the task's check judge what ran to its end.
// Nothing here knows a task: the check (check.h) decides answers, the
// expectations (expectations.h) decide what a verdict means for the run.
//
// Runs go in parallel on `jobs` threads, the largest tests first, and take
// a slot each when tasks share them (run_slots.h); a run whose verdict a
// run alone might change (CPU time within 20 % of the limit, or stopped by
// the wall clock while computing) is run again alone afterwards, and that
// run counts.
// CPU time (user + system, from the kernel's accounting of the finished
// child) decides TL; real time past twice the limit and a second kills a
// program that sleeps or waits. Peak resident memory decides ML, and a
// program is stopped as soon as it passes the memory limit or writes past
// the output limit (OLE); an allocation refused under the address-space
// ceiling is ML too (process.h: memory_refused). Outputs are judged from
// their files, never held whole in memory.
//
// Tested by tests/runner_test.cpp (every verdict on purpose) and by the main
// job on the whole problem set.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"
#include "process.h"
#include "verify/run_slots.h"

namespace runner {

struct settings {
  std::filesystem::path bin;   // programs, generators, checker and judge
  int jobs = 1;
  bool check_deterministic = false;  // generate every test once more and compare
  std::filesystem::path cache;       // tests and answers kept (cache.h); empty: none
  // Shared by tasks verified at once: every generator and program run takes
  // a slot. None: `jobs` threads alone bound the runs.
  run_slots* slots = nullptr;
  // Every program under test runs in a sandbox of its own (process.h);
  // false only on request (the runner's --no-sandbox).
  bool sandbox = true;
};

struct run_result {
  verdict v = verdict::skip;
  std::string detail;  // why, when not OK
  double cpu_seconds = 0, wall_seconds = 0;
  long peak_kib = 0;
  long queries = -1;  // interactive runs
  bool sandboxed = false;  // made in a sandbox (settings::sandbox)
};

struct task_outcome {
  std::vector<test_case> tests;
  std::vector<std::vector<run_result>> runs;  // [test][program], in manifest order
  // [program]: for a submission that a package files under
  // time_limit_exceeded, its run up to the margin judges hold it to
  // (time_window.h: the margin); nullopt for the others.
  std::vector<std::optional<run_result>> margin_runs;
};

// A run whose verdict a run alone might change, and which is therefore run
// again alone: its CPU time within 20 % of the limit either way, or a TL by
// the wall clock while it was computing.
bool near_the_limit(const task_manifest& task, const run_result& r);

// A program's or a generator's words as a command in `bin`.
proc::command resolve(const std::vector<std::string>& words, const std::filesystem::path& bin);

// Writes the test that `generator` prints to `input`, validates it against
// the task's format and writes the check's answer beside it (`input` with
// ".a" appended). With a cache, a test and an answer made before are taken
// from it instead (cache.h); check_deterministic then runs the generator
// once and compares with the cached test, or twice when there is none.
// Throws std::runtime_error, naming the test and the line that regenerates
// it, when the generator fails, the test is invalid, the check cannot answer
// it or (check_deterministic) a second run differs.
test_case make_test(const task_manifest& task, const check& c,
                    const std::vector<std::string>& generator, const std::string& name,
                    const std::filesystem::path& input, const settings& s);
// The same for a test given as its text; `regenerate` says where it came from.
test_case make_test_from_text(const task_manifest& task, const check& c, const std::string& text,
                              const std::string& name, const std::string& regenerate,
                              const std::filesystem::path& input);

// Every test of the task, made in the folder `work` (created when missing)
// as make_test does, on `s.jobs` threads; `progress` is called with a short
// state text as tests are made. In manifest order.
std::vector<test_case> make_tests(const task_manifest& task, const check& c,
                                  const std::filesystem::path& work, const settings& s,
                                  const std::function<void(const std::string&)>& progress);

// Runs program `p` on the prepared test `t` and judges it.
run_result run_one(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                   const settings& s);

// Runs `program`, a build of program `p` (a judge's, say), on `t` and
// judges it as run_one does, stopping it past `cpu_stop` seconds of CPU;
// in a sandbox unless `sandbox` is false (settings::sandbox).
run_result run_build(const task_manifest& task, const check& c, const test_case& t,
                     const proc::command& program, std::size_t p, double cpu_stop, bool sandbox);

// The whole task, in a work folder of its own under `dir`: every test, every
// run that the manifest does not skip, and the margin runs. The programs a
// package files under time_limit_exceeded run last, when the accepted runs
// have set the margin: their tests in judge order, each up to the margin,
// until one takes them past it; that run is also their run under the limit
// on that test, and their other tests run under the limit as usual. `progress` is called with a
// short state text as runs finish. Throws std::runtime_error when a test
// cannot be made.
task_outcome verify_task(const task_manifest& task, const check& c,
                         const std::filesystem::path& dir, const settings& s,
                         const std::function<void(const std::string&)>& progress);

}  // namespace runner
