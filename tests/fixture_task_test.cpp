// The fixture tasks (tests/fixture_task/), as `runner --new` writes them,
// end to end through the real runner, as the main job verifies a task:
// each accepted program passes every test, each wrong solution gets the WA
// its manifest names and no other verdict, the validator rejects the
// format's invalid input, and every bound and class is reached or
// explained by the template's reasons. The suite depends on the runner
// alone, so this also shows that the runner's dependencies, derived from
// the manifests, built the fixtures' programs, wrong solutions, judge and
// validators. The steps `runner --new` leaves to do work as it says:
// `runner --time-limits` records the window in place of the template's
// reason, and the task then verifies on its record. fixture_mean and
// fixture_parity, without a check.cpp, get the default check, and their
// packages the flags of its comparison or the checker as the output
// validator; fixture_grid (`runner --new --own-format`) has a format of its
// own, defined by its validator, whose reports make its bounds and classes.
// And the fixtures stay out of the tasks folder that the main job and the
// judge packages read.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "support/process.h"
#include "task/manifest.h"
#include "verify/invalid_inputs.h"

namespace fs = std::filesystem;

namespace {

// The words of the verdict table's line for `program` of `task`; empty when there is none.
std::vector<std::string> table_row(const std::string& out, const std::string& task, const std::string& program) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);
    if (words.size() >= 4 && words[0] == task && words[1] == program) return words;
  }
  return {};
}

bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

TEST(FixtureTasks, AreVerifiedAsRealTasks) {
  SKIP_WITHOUT_SANDBOX();  // the runner sandboxes its programs
  const run_result r = [] {
    const proc::temp_dir scratch("fixture_task_test");
    return run_program(program_path("runner"), {"--tasks", FIXTURE_TASKS_DIR, "--report",
                                                (scratch.path / "report").string(), "--no-cache",
                                                "--jobs", "2", "--no-build"});
  }();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;

  struct row {
    std::string task, program, ok, as_expected;
  };
  // fixture_tokens_lines counts lines: right only on test 02, of one value.
  // fixture_mean_exp writes the reference's numbers in another form, within
  // the tolerances; fixture_mean_rounded passes where the mean has no more
  // than two decimals (test 02) or is so large that the relative tolerance
  // takes the rest (test 03, near -3.4 x 10^8). fixture_parity_last's even
  // values differ from the reference's on test 01, where only its checker
  // accepts them; fixture_parity_first's first values are odd on 02 and 04.
  for (const row& want : std::vector<row>{{"fixture_tokens", "fixture_tokens", "4/4", "4/4"},
                                          {"fixture_tokens", "fixture_tokens_lines", "1/4", "4/4"},
                                          {"fixture_dialogue", "fixture_dialogue", "4/4", "4/4"},
                                          {"fixture_dialogue", "fixture_dialogue_off_by_one", "0/4", "4/4"},
                                          {"fixture_mean", "fixture_mean", "4/4", "4/4"},
                                          {"fixture_mean", "fixture_mean_exp", "4/4", "4/4"},
                                          {"fixture_mean", "fixture_mean_rounded", "2/4", "4/4"},
                                          {"fixture_parity", "fixture_parity", "4/4", "4/4"},
                                          {"fixture_parity", "fixture_parity_last", "4/4", "4/4"},
                                          {"fixture_parity", "fixture_parity_first", "2/4", "4/4"},
                                          {"fixture_grid", "fixture_grid", "7/7", "7/7"},
                                          {"fixture_grid", "fixture_grid_rows", "3/7", "7/7"}}) {
    SCOPED_TRACE(want.program);
    const std::vector<std::string> got = table_row(r.out, want.task, want.program);
    ASSERT_FALSE(got.empty()) << r.out;
    EXPECT_EQ(got[2], want.ok) << r.out;
    EXPECT_EQ(got[3], want.as_expected) << r.out;
  }
  EXPECT_TRUE(has(r.out, "3 WA as expected, first killed by fixture_tokens/01")) << r.out;
  EXPECT_TRUE(has(r.out, "4 WA as expected, first killed by fixture_dialogue/01")) << r.out;
  // The dialogue's queries: 2 (floor(log2 f) + 1) for f tokens, 2 to 16 here.
  const std::vector<std::string> dialogue = table_row(r.out, "fixture_dialogue", "fixture_dialogue");
  EXPECT_NE(std::find(dialogue.begin(), dialogue.end(), "4-10"), dialogue.end()) << r.out;

  for (const std::string task : {"fixture_tokens", "fixture_dialogue"}) {
    // No invalid/ folder: its format's invalid inputs, and no more.
    const std::string format = runner::read_manifest(fs::path(FIXTURE_TASKS_DIR) / task / "task.txt").format;
    const std::size_t inputs = runner::format_invalid_inputs(format).size();
    EXPECT_GT(inputs, 1u) << format;
    EXPECT_TRUE(has(r.out, task + ": " + std::to_string(inputs) + " invalid inputs, each rejected by its validator\n"))
        << r.out;
    EXPECT_TRUE(has(r.out, task + ": time limit 1 s, no window recorded: the template's: `runner --time-limits " +
                               task + "` records the window here"))
        << r.out;
  }
  EXPECT_TRUE(has(r.out, "fixture_tokens: bounds value reached at both ends; n not, as the manifest explains\n"))
      << r.out;
  EXPECT_TRUE(has(r.out, "fixture_tokens: classes equal, increasing, decreasing, distinct not covered, as the "
                         "manifest explains; the other 4 covered\n"))
      << r.out;
  EXPECT_TRUE(has(r.out, "fixture_dialogue: bounds n, children not, as the manifest explains\n")) << r.out;
  EXPECT_TRUE(has(r.out, "fixture_dialogue: classes path, star, root_1 not covered, as the manifest explains; "
                         "the other 3 covered\n"))
      << r.out;
  // fixture_grid, of its own format: its validator's bounds and classes,
  // its invalid/ files its only invalid inputs, a hand-made test and its
  // own generator's, answers from its reference.
  EXPECT_TRUE(has(r.out, "fixture_grid: 10 invalid inputs, each rejected by its validator\n")) << r.out;
  EXPECT_TRUE(has(r.out, "fixture_grid: bounds n, m reached at both ends\n")) << r.out;
  EXPECT_TRUE(has(r.out, "fixture_grid: classes all covered\n")) << r.out;
  EXPECT_TRUE(has(r.out, "every run got its expected verdict")) << r.out;
}

// What `runner --new` leaves to do: `runner --time-limits TASK` takes the
// template's no_time_window line away for the record, which the task then
// verifies on.
TEST(FixtureTasks, TimeLimitsRecordTheWindowInPlaceOfTheTemplatesReason) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir scratch("fixture_task_test");
  const fs::path tasks = scratch.path / "tasks", manifest = tasks / "fixture_tokens" / "task.txt";
  fs::create_directories(tasks);
  fs::copy(fs::path(FIXTURE_TASKS_DIR) / "fixture_tokens", tasks / "fixture_tokens", fs::copy_options::recursive);
  const std::vector<std::string> common = {"--tasks", tasks.string(), "--report", (scratch.path / "report").string(),
                                           "--no-cache", "--jobs", "2", "--no-build"};
  std::vector<std::string> args = common;
  args.insert(args.end(), {"--time-limits", "fixture_tokens"});
  run_result r = run_program(program_path("runner"), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "fixture_tokens: time limit 1 s lies inside the window with room\n")) << r.out;

  const runner::task_manifest m = runner::read_manifest(manifest);
  EXPECT_EQ(m.no_window_reason, "");
  ASSERT_EQ(m.timings.size(), 2u);
  EXPECT_EQ(m.timings[0].program, "fixture_tokens");
  EXPECT_EQ(m.timings[1].program, "fixture_tokens_lines");
  EXPECT_FALSE(m.timed_on.empty());

  r = run_program(program_path("runner"), common);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "fixture_tokens: time limit 1 s, window ")) << r.out;
}

// The packages of the fixture task `task`, after `runner --time-limits`
// recorded its window, in a scratch folder: its packages folder.
fs::path packages_of(const proc::temp_dir& scratch, const std::string& task) {
  const fs::path tasks = scratch.path / "tasks", packages = scratch.path / "packages";
  fs::create_directories(tasks);
  fs::copy(fs::path(FIXTURE_TASKS_DIR) / task, tasks / task, fs::copy_options::recursive);
  std::vector<std::string> args = {"--tasks", tasks.string(), "--report", (scratch.path / "report").string(),
                                   "--no-cache", "--jobs", "2", "--time-limits", task};
  run_result r = run_program(program_path("runner"), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  args.resize(args.size() - 2);
  args.insert(args.end(), {"--package", packages.string(), task});
  r = run_program(program_path("runner"), args);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return packages;
}

// fixture_mean has no check.cpp: its packages leave the judging to the
// judges' default output validator, with the flags that make it as strict
// as the runner's comparison, no more, no less: case-sensitive, and the
// manifest's tolerances, in each layout's place for them.
TEST(FixtureTasks, APackageOfTheDefaultCheckCarriesItsComparisonsFlags) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir scratch("fixture_task_test");
  const fs::path packages = packages_of(scratch, "fixture_mean");
  const fs::path legacy = packages / "legacy" / "fixturemean", current = packages / "2025-09" / "fixturemean";
  const std::string yaml = proc::slurp(legacy / "problem.yaml");
  EXPECT_TRUE(has(yaml, "\nvalidation: default\nvalidator_flags: case_sensitive float_absolute_tolerance 1e-06 "
                        "float_relative_tolerance 1e-06\n"))
      << yaml;
  EXPECT_FALSE(fs::exists(legacy / "output_validators"));
  EXPECT_FALSE(fs::exists(current / "output_validator"));
  EXPECT_FALSE(has(proc::slurp(current / "problem.yaml"), "validator_flags"));
  for (const char* group : {"sample", "secret"}) {
    EXPECT_EQ(proc::slurp(current / "data" / group / "test_group.yaml"),
              "output_validator_args: [\"case_sensitive\", \"float_absolute_tolerance\", \"1e-06\", "
              "\"float_relative_tolerance\", \"1e-06\"]\n")
        << group;
  }
  // The answers are the reference's outputs.
  EXPECT_EQ(proc::slurp(legacy / "data" / "sample" / "01.ans"),
            run_program(program_path("fixture_mean"), {}, {.input = proc::slurp(legacy / "data" / "sample" / "01.in")})
                .out);
}

// fixture_parity's checker is its packages' output validator, one file
// that builds alone and judges by the judges' protocol, with their words
// after the feedback folder.
TEST(FixtureTasks, APackageShipsTheManifestsCheckerAsItsOutputValidator) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir scratch("fixture_task_test");
  const fs::path packages = packages_of(scratch, "fixture_parity");
  const fs::path legacy = packages / "legacy" / "fixtureparity", current = packages / "2025-09" / "fixtureparity";
  const std::string yaml = proc::slurp(legacy / "problem.yaml");
  EXPECT_TRUE(has(yaml, "\nvalidation: custom\n")) << yaml;
  EXPECT_FALSE(has(yaml, "validator_flags")) << yaml;
  EXPECT_FALSE(fs::exists(current / "data" / "secret" / "test_group.yaml"));
  const fs::path source = legacy / "output_validators" / "fixture_parity_check" / "fixture_parity_check.cpp";
  ASSERT_TRUE(fs::exists(source));
  EXPECT_EQ(proc::slurp(current / "output_validator" / "fixture_parity_check.cpp"), proc::slurp(source));
  const fs::path checker = scratch.path / "checker", feedback = scratch.path / "feedback";
  const run_result built = run_program("/bin/sh", {"-c", "g++ -x c++ -std=gnu++17 -O2 -o " + checker.string() + " " +
                                                             source.string()});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  fs::create_directories(feedback);
  // Sample 01 is 2 0 4 1 0; the reference's answer is 2.
  const fs::path in = legacy / "data" / "sample" / "01.in", ans = legacy / "data" / "sample" / "01.ans";
  EXPECT_EQ(proc::slurp(ans), "2\n");
  const std::vector<std::string> args = {in.string(), ans.string(), feedback.string() + "/", "case_sensitive",
                                         "space_change_sensitive"};
  EXPECT_EQ(run_program(checker.string(), args, {.input = "0\n"}).exit_code, 42);
  EXPECT_EQ(run_program(checker.string(), args, {.input = "1\n"}).exit_code, 43);
  EXPECT_EQ(proc::slurp(feedback / "judgemessage.txt"), "1 is no even value of the input\n");
}

TEST(FixtureTasks, AreNoTasksOfTheProblemSet) {
  for (const char* task : {"fixture_tokens", "fixture_dialogue", "fixture_mean", "fixture_parity", "fixture_grid"}) {
    const run_result r = run_program(program_path("runner"), {"--tasks", TASKS_DIR, "--no-build", task});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("runner: no task '" + std::string(task) + "' in " TASKS_DIR "; the tasks are ", 0), 0u)
        << r.err;
  }
}

}  // namespace
