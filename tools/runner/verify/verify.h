// Verifying one task: make its tests, then run the plan of its runs
// (plan.h), each program on each test under the task's limits (run.h),
// and let the task's check judge what ran to its end. Nothing here knows a
// task: the check (check.h) decides answers, the expectations
// (expectations.h) decide what a verdict means for the run, the judges'
// policy (judges.h) which programs run to the margin.
//
// Runs go in parallel on `jobs` threads, the largest tests first, and take
// a slot each when tasks share them (run_slots.h).
//
// Tested by tests/runner_test.cpp (every verdict on purpose) and by the main
// job on the whole problem set.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"
#include "verify/outcome.h"
#include "verify/run.h"

namespace runner {

// Writes the test that `generator` prints to `input`, has the task's
// validator (`<task>_validator --report FILE`, tools/formats/validator.h)
// accept it and report what it holds (test_case::quantities, reached,
// classes, in_class) and writes the check's answer beside it (`input` with
// ".a" appended). With a cache, a test, a report and an answer made before
// are taken from it instead (cache.h); check_deterministic then runs the generator
// once and compares with the cached test, or twice when there is none.
// Throws std::runtime_error, naming the test and the line that regenerates
// it, when the generator fails, the validator does not accept the test (its
// line of standard error in the message) or writes no report it can read,
// the check cannot answer it or (check_deterministic) a second run differs.
test_case make_test(const task_manifest& task, const check& c,
                    const std::vector<std::string>& generator, const std::string& name,
                    const std::filesystem::path& input, const settings& s);
// The same for a test given as its text, without a cache; `regenerate` says
// where it came from, `bin` holds the task's validator.
test_case make_test_from_text(const task_manifest& task, const check& c, const std::string& text,
                              const std::string& name, const std::string& regenerate,
                              const std::filesystem::path& input, const std::filesystem::path& bin);

// The name of the task's test `i` (from 0) in the reports: "mex_scan/07",
// its number from 1 with as many digits as the last one's, two at least.
std::string test_name(const task_manifest& task, std::size_t i);

// Every test of the task that `choice` keeps, made in the folder `work`
// (created when missing) as make_test does, on `s.jobs` threads; `progress`
// is called with a short state text as tests are made. In manifest order,
// one per test line: a test not chosen has its name and regenerating line
// only. Throws, too, when two tests' reports list other quantities or
// classes (bounds_table.h: task_lists).
std::vector<test_case> make_tests(const task_manifest& task, const check& c,
                                  const std::filesystem::path& work, const settings& s,
                                  const std::function<void(const std::string&)>& progress,
                                  const run_choice& choice = {});

// The whole task, or what `choice` keeps of it, in a work folder of its own
// under `dir`: every test, every run that the manifest does not skip, and
// the margin runs, as the plan (plan.h) orders them. `progress` is called
// with a short state text as tests are made and runs start and end;
// `program_done`, unless empty, as each program's runs are final
// (run_plan_on_slots). Throws std::runtime_error when a test cannot be made.
// When every run is stopped (proc::stop_all_runs), returns what was made,
// marked incomplete.
task_outcome verify_task(const task_manifest& task, const check& c,
                         const std::filesystem::path& dir, const settings& s,
                         const std::function<void(const std::string&)>& progress,
                         const run_choice& choice = {},
                         const std::function<void(std::size_t, const task_outcome&)>& program_done = {});

}  // namespace runner
