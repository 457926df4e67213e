// `runner --time-limits`: a jury's time-limit procedure. It measures the
// figures of a task's window (time_window.h) on the programs as judges build
// them, and records them in the manifest.
//
// Every submission that bounds the window is built from its shipped source
// (joined_source.h) with a judge's command, judge_build below. One that may
// not time out runs alone, `repeats` times, on each of its `slowest` slowest
// tests of the verification just made; its figure is the largest time seen.
// A required time-out runs alone on the tests where it timed out, slowest
// first, up to `room` x the larger of limit x time_limit_to_tle and limit + 1
// s (the deriving judges' margin): the first where it is still running there
// is its test, and it must still be running there in every repeat; its
// figure is the least time it reached. Each judge-build run must also get a
// verdict that the manifest allows.
//
// Time: the repeats times the submissions' slowest runs, one at a time,
// plus one compile per submission. Tested by tests/runner_test.cpp on a
// task of stand-ins.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"
#include "verify/verify.h"

namespace runner {

// The judge's command that builds a shipped source: the oldest standard
// the judges' commands compile, optimised, linked statically.
extern const std::vector<std::string> judge_build;

struct measurement {
  std::vector<timing_line> timings;   // in program order
  std::vector<std::string> failures;  // a judge build that fails, or a time-out that stops short
  std::vector<std::string> log;       // one line per figure: how it was found
};

// Measures the figures of `task`, whose verification `outcome` has just
// been made (its tests still in place), with builds compiled in `work`
// from the sources of `s.bin`, run as `s` says (in a sandbox or not).
// Throws std::runtime_error when a build fails.
measurement measure_window(const task_manifest& task, const check& c, const task_outcome& outcome,
                           const settings& s, const std::filesystem::path& work,
                           const std::function<void(const std::string&)>& progress);

// What this machine is, for `timed_on`: processor, cores, kernel, compiler
// and the date.
std::string machine_text();

// Rewrites the manifest at `path`: its timed_on and timing lines give way
// to `machine` and `timings`, where the first of them stood, or at the end
// under a comment that says what they are; so does a no_time_window line,
// the reason why no window was recorded yet. Every other line stays.
void record_window(const std::filesystem::path& path, const std::string& machine,
                   const std::vector<timing_line>& timings);

}  // namespace runner
