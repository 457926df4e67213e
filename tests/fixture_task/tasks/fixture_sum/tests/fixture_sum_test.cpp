// The fixture task (tests/fixture_task/) end to end through the real
// runner, as the main job verifies a task: its accepted program passes
// every test, its wrong solution gets the WA its manifest names and no
// other verdict, its validator rejects every invalid input, and every
// bound is reached or explained. The suite depends on the runner alone, so
// this also shows that the runner's dependencies, derived from the
// manifest, built the fixture's program, wrong solution and validator.
// And the fixture stays out of the tasks folder that the main job and the
// judge packages read.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "support/process.h"

namespace {

// The words of the verdict table's line for `program`; empty when there is none.
std::vector<std::string> table_row(const std::string& out, const std::string& program) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);
    if (words.size() >= 4 && words[0] == "fixture_sum" && words[1] == program) return words;
  }
  return {};
}

TEST(FixtureTask, IsVerifiedAsARealTask) {
  SKIP_WITHOUT_SANDBOX();  // the runner sandboxes its programs
  const run_result r = [] {
    const proc::temp_dir scratch("fixture_sum_test");
    return run_program(program_path("runner"), {"--tasks", FIXTURE_TASKS_DIR, "--report",
                                                (scratch.path / "report").string(), "--no-cache",
                                                "--jobs", "2", "fixture_sum"});
  }();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;

  const std::vector<std::string> accepted = table_row(r.out, "fixture_sum");
  ASSERT_FALSE(accepted.empty()) << r.out;
  EXPECT_EQ(accepted[2], "3/3") << r.out;  // OK
  EXPECT_EQ(accepted[3], "3/3") << r.out;  // as expected
  const std::vector<std::string> wrong = table_row(r.out, "fixture_sum_int32");
  ASSERT_FALSE(wrong.empty()) << r.out;
  EXPECT_EQ(wrong[2], "2/3") << r.out;
  EXPECT_EQ(wrong[3], "3/3") << r.out;
  EXPECT_NE(r.out.find("1 WA as expected, first killed by fixture_sum/03"), std::string::npos) << r.out;

  // Its format's invalid inputs, files and the one made by rule; it has none of its own.
  EXPECT_NE(r.out.find("fixture_sum: 18 invalid inputs, each rejected by its validator\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("fixture_sum: bounds value reached at both ends; n not, as the manifest explains\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("fixture_sum: classes negative, equal, increasing, decreasing not covered, as the "
                       "manifest explains; the other 4 covered\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;
}

TEST(FixtureTask, IsNoTaskOfTheProblemSet) {
  const run_result r = run_program(program_path("runner"), {"--tasks", TASKS_DIR, "fixture_sum"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("runner: no task 'fixture_sum' in " TASKS_DIR "; the tasks are ", 0), 0u) << r.err;
}

}  // namespace
