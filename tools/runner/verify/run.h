// One run to one verdict: a program on a prepared test under the task's
// limits, judged by the task's check when it ran to its end.
//
// CPU time (user + system, from the kernel's accounting of the finished
// child) decides TL; real time past twice the limit and a second kills a
// program that sleeps or waits. Peak resident memory decides ML, and a
// program is stopped as soon as it passes the memory limit or writes past
// the output limit (OLE); an allocation refused under the address-space
// ceiling is ML too (process.h: memory_refused). Outputs are judged from
// their files, never held whole in memory. A run whose verdict a run alone
// might change is near_the_limit; the plan (plan.h) runs it again alone.
//
// One child process per run (two for a dialogue), plus the check's work.
// Tested by tests/runner_test.cpp (every verdict on purpose).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"
#include "task/check.h"
#include "task/manifest.h"
#include "verify/outcome.h"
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

// A program's or a generator's words as a command in `bin`.
proc::command resolve(const std::vector<std::string>& words, const std::filesystem::path& bin);

// How a process ended, in words: "exit status 3: <its first line of
// standard error>", "killed by signal 11 (SEGV)".
std::string ending_text(const proc::process_end& end);

// Runs program `p` on the prepared test `t` and judges it.
run_result run_one(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                   const settings& s);

// run_one, stopping a batch run past `cpu_stop` seconds of CPU.
run_result run_until(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                     const settings& s, double cpu_stop);

// Runs `program`, a build of program `p` (a judge's, say), on `t` and
// judges it as run_one does, stopping it past `cpu_stop` seconds of CPU;
// in a sandbox unless `sandbox` is false (settings::sandbox). Throws
// std::runtime_error when every run was stopped (proc::stop_all_runs)
// before it ended: that run says nothing of the program.
run_result run_build(const task_manifest& task, const check& c, const test_case& t,
                     const proc::command& program, std::size_t p, double cpu_stop, bool sandbox);

// Runs `program` on the prepared test `t` as run_one runs a batch program
// (in a sandbox unless `sandbox` is false), its output left in `output`
// unjudged: OK when it ended within the limits, else the verdict and
// detail of the limit it broke. Throws std::runtime_error as run_build.
run_result run_for_output(const task_manifest& task, const test_case& t, const proc::command& program,
                          const std::filesystem::path& output, bool sandbox);

// A run whose verdict a run alone might change: its CPU time within 20 % of
// the limit either way, or a TL by the wall clock while it was computing
// (a quarter of the real time or more on CPU), which the load may have
// held back. CPU time far past the limit stays past it, and a program
// that waited (a sleeper, a stalled dialogue) waits again.
bool near_the_limit(const task_manifest& task, const run_result& r);

// A run made under a longer limit, as the task's own limit judges it: past
// its CPU limit or its wall clock, a time-out.
run_result under_the_limit(const task_manifest& task, const run_result& longer);

}  // namespace runner
