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
// reason, and the task then verifies on its record. And the fixtures stay
// out of the tasks folder that the main job and the judge packages read.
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
  for (const row& want : std::vector<row>{{"fixture_tokens", "fixture_tokens", "4/4", "4/4"},
                                          {"fixture_tokens", "fixture_tokens_lines", "1/4", "4/4"},
                                          {"fixture_dialogue", "fixture_dialogue", "4/4", "4/4"},
                                          {"fixture_dialogue", "fixture_dialogue_off_by_one", "0/4", "4/4"}}) {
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

TEST(FixtureTasks, AreNoTasksOfTheProblemSet) {
  for (const char* task : {"fixture_tokens", "fixture_dialogue"}) {
    const run_result r = run_program(program_path("runner"), {"--tasks", TASKS_DIR, "--no-build", task});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("runner: no task '" + std::string(task) + "' in " TASKS_DIR "; the tasks are ", 0), 0u)
        << r.err;
  }
}

}  // namespace
