// The time-limit window read off a manifest's timing lines: its ends, the
// limits that fit with room, the legacy factors, the margin, and every
// fault of a record, from manifests written here. No timing: the figures
// are the manifests'.
#include "verify/time_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "verify/judge_limits.h"
#include "task/manifest.h"
#include "process.h"

namespace fs = std::filesystem;

namespace {

// mex_scan's shape: an accepted program, a wrong answer and a time-out, two
// tests; the timing lines come from each case.
const char* kHead =
    "time_limit 2\nmemory_limit 64\nformat sequence\nprogram mex_scan\nwrong WA slow_wrong\n"
    "wrong TL spinner\ntest sequence_gen -n 5 1\ntest sequence_gen -n 9 2\ntimed_on a test machine\n";

class TimeWindow : public testing::Test {
 protected:
  runner::task_manifest manifest(const std::string& text) {
    fs::create_directories(dir_.path / "mex_scan");
    const fs::path path = dir_.path / "mex_scan" / "task.txt";
    std::ofstream(path) << text << "sample\n";  // the last test a sample, as every manifest has one
    return runner::read_manifest(path);
  }
  // The task's two tests as made, with the inputs `first` and `second`.
  std::vector<runner::test_case> tests(const std::string& first, const std::string& second) {
    std::vector<runner::test_case> made(2);
    const std::string inputs[] = {first, second};
    for (int i = 0; i < 2; ++i) {
      made[i].name = "mex_scan/0" + std::to_string(i + 1);
      made[i].input = dir_.path / ("in" + std::to_string(i));
      proc::write_file(made[i].input, inputs[i]);
    }
    return made;
  }
  const proc::temp_dir dir_{"time_window_test"};
};

std::string figure(const std::string& program, double seconds, const std::string& input, int test) {
  return "timing " + program + " " + std::to_string(seconds) + " " + runner::input_digest(input) +
         " sequence_gen -n " + (test == 1 ? "5 1" : "9 2") + "\n";
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST_F(TimeWindow, EndsFitsAndTheLegacyFactors) {
  // The wrong answer's 0.4 s bounds from below: 0.8 s, so 1 s at least with
  // room. The spinner still ran at 6 s: 6 / 1.5 = 4 s, and 3.2 s with room,
  // and a deriving judge's second past its limit allows 6 / 1.25 - 1 = 3.8.
  const runner::task_manifest m = manifest(std::string(kHead) + figure("mex_scan", 0.09, "a", 1) +
                                           figure("slow_wrong", 0.4, "b", 2) + figure("spinner", 6, "b", 2));
  const runner::time_window w = runner::window_of(m);
  EXPECT_TRUE(w.recorded);
  EXPECT_DOUBLE_EQ(w.lower, 0.8);
  EXPECT_EQ(w.lower_by->program, "slow_wrong");
  EXPECT_DOUBLE_EQ(w.upper, 4);
  EXPECT_EQ(w.upper_by->program, "spinner");
  EXPECT_DOUBLE_EQ(w.least_fit, 1);
  EXPECT_DOUBLE_EQ(w.most_fit, 3);
  // 2 / 0.09 = 22.22: 22.2, and 0.09 x 22.2 = 1.998 rounds to the limit.
  EXPECT_EQ(w.slowest_accepted->program, "mex_scan");
  EXPECT_DOUBLE_EQ(w.time_multiplier, 22.2);
  EXPECT_DOUBLE_EQ(w.derived, 2);
  // floor(6 / 1.25) = 4 s over 1.998: 2.002..., three digits down: 2.
  EXPECT_DOUBLE_EQ(w.time_safety_margin, 2);
  // Past 2 x 1.5, 2 + 1, and 1.998 x 2 rounded: 4.
  EXPECT_DOUBLE_EQ(w.margin, 4);
  EXPECT_TRUE(runner::window_failures(m, w, tests("a", "b")).empty());
  const std::string line = runner::window_line(m, w);
  EXPECT_NE(line.find("mex_scan: time limit 2 s, window 0.8 s (slow_wrong on `sequence_gen -n 9 2`, 0.4 s x 2) "
                      "to 4 s or more (spinner on `sequence_gen -n 9 2` still running at 6 s, / 1.5)"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("these fit: 1 s to 3 s"), std::string::npos) << line;
}

TEST_F(TimeWindow, FactorsAndResolutionMoveTheFits) {
  struct Case {
    std::string extra;
    double least, most;
  };
  const std::vector<Case> cases = {
      // 0.4 x 3 = 1.2, with room 1.5: 2 s is the least whole limit.
      {"ac_to_time_limit 3\n", 2, 3},
      // 6 / 2 / 1.25 = 2.4: 2 s is the most.
      {"time_limit_to_tle 2\n", 1, 2},
      // Half seconds: 1 s from 0.8 x 1.25, 3 s stays below 3.2 and 3.8.
      {"time_resolution 0.5\n", 1, 3},
      {"time_resolution 0.25\n", 1, 3},
      {"time_resolution 0.3\n", 1.2, 3},
  };
  for (const Case& c : cases) {
    const runner::task_manifest m = manifest(std::string(kHead) + c.extra + figure("mex_scan", 0.09, "a", 1) +
                                             figure("slow_wrong", 0.4, "b", 2) + figure("spinner", 6, "b", 2));
    const runner::time_window w = runner::window_of(m);
    EXPECT_NEAR(w.least_fit, c.least, 1e-9) << c.extra;
    EXPECT_NEAR(w.most_fit, c.most, 1e-9) << c.extra;
  }
}

TEST_F(TimeWindow, FaultsOfTheRecord) {
  const std::string accepted = figure("mex_scan", 0.09, "a", 1), wrong = figure("slow_wrong", 0.4, "b", 2),
                    spinner = figure("spinner", 6, "b", 2);
  struct Case {
    std::string text, fault;
  };
  const std::vector<Case> cases = {
      {"time_limit 2\nmemory_limit 64\nformat sequence\nprogram mex_scan\ntest sequence_gen -n 5 1\n",
       "mex_scan: no time-limit window is recorded in "},
      {std::string(kHead) + accepted + wrong, "mex_scan: no timing of spinner; run `runner --time-limits mex_scan` again"},
      {std::string(kHead) + accepted + wrong + spinner + figure("other", 1, "a", 1),
       "mex_scan: a timing of other, which is no program of the task"},
      {std::string(kHead) + accepted + wrong + spinner + "untimed spinner it sleeps\n",
       "mex_scan: a timing of spinner, which bounds no limit"},
      {std::string(kHead) + accepted + wrong + spinner + "untimed slow_wrong it sleeps\n",
       "mex_scan: untimed slow_wrong, which is no required time-out"},
      {std::string(kHead) + accepted + wrong + spinner + "untimed ghost it sleeps\n",
       "mex_scan: untimed ghost, which is no program of the task"},
      {std::string(kHead) + accepted + wrong + "timing spinner 6 0 sequence_gen -n 9 3\n",
       "mex_scan: the timing of spinner on `sequence_gen -n 9 3` names no test of the manifest"},
      {std::string(kHead) + accepted + wrong + figure("spinner", 6, "c", 2),
       "mex_scan: the timing of spinner on `sequence_gen -n 9 2` was measured on another input"},
      {std::string(kHead) + "time_limit 4\n" + accepted + wrong + spinner,
       "mex_scan: time limit 4 s is outside the window's room: mex_scan: time limit 4 s, window 0.8 s"},
      {std::string(kHead) + "time_limit 1.5\n" + accepted + wrong + spinner,
       "mex_scan: time limit 1.5 s is not a multiple of 1 s (time_resolution)"},
      // The wrong answer runs too close to the time-out for any limit.
      {std::string(kHead) + accepted + figure("slow_wrong", 1.5, "b", 2) + spinner,
       "mex_scan: no time limit fits the window with room"},
      {"time_limit 2\nmemory_limit 64\nformat sequence\nprogram mex_scan\ntest sequence_gen -n 5 1\n" + accepted,
       "mex_scan: the timing lines name no machine (timed_on)"},
  };
  for (const Case& c : cases) {
    const runner::task_manifest m = manifest(c.text);
    const std::vector<std::string> faults = runner::window_failures(m, runner::window_of(m), tests("a", "b"));
    bool found = false;
    for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.fault << "\nin\n" << joined(faults) << "of\n" << c.text;
  }
  // A reason instead of a record: nothing to check, and the line says why.
  const runner::task_manifest m =
      manifest("time_limit 0.5\nmemory_limit 64\nformat sequence\nprogram mex_scan\ntest sequence_gen -n 5 1\n"
               "no_time_window a fixture\n");
  EXPECT_TRUE(runner::window_failures(m, runner::window_of(m), tests("a", "b")).empty());
  EXPECT_NE(runner::window_line(m, runner::window_of(m)).find("no window recorded: a fixture"), std::string::npos);
}

// An untimed time-out bounds nothing, and a brute force that only times out
// (an accepted program expected to time out) bounds from above.
TEST_F(TimeWindow, WhoBoundsTheWindow) {
  const runner::task_manifest m = manifest(
      "time_limit 2\nmemory_limit 64\nformat sequence\nprogram mex_scan\nprogram brute\nwrong TL sleeper\n"
      "wrong WA wrong\ntest sequence_gen -n 5 1\ntest sequence_gen -n 9 2\nexpect brute TL\n"
      "untimed sleeper it sleeps\n");
  EXPECT_TRUE(runner::bounds_limit(m, 0));
  EXPECT_FALSE(runner::bounds_limit(m, 1));
  EXPECT_TRUE(runner::times_out_on_cpu(m, 1));
  EXPECT_FALSE(runner::bounds_limit(m, 2));
  EXPECT_FALSE(runner::times_out_on_cpu(m, 2));
  EXPECT_TRUE(runner::bounds_limit(m, 3));
  EXPECT_FALSE(runner::times_out_on_cpu(m, 3));
}

// The main job's own times warn only when, with what its load did to every
// figure of the task alike taken out, they leave the limit no room.
TEST_F(TimeWindow, OnlyATimePastTheLoadWarns) {
  const runner::task_manifest m = manifest(
      "time_limit 2\nmemory_limit 64\nformat sequence\nprogram mex_scan\nwrong WA slow_wrong\n"
      "wrong WA other_wrong\nwrong TL spinner\ntest sequence_gen -n 5 1\ntest sequence_gen -n 9 2\n"
      "timed_on a test machine\n" + figure("mex_scan", 0.1, "a", 1) + figure("slow_wrong", 0.2, "b", 2) +
      figure("other_wrong", 0.2, "b", 2) + figure("spinner", 6, "b", 2));
  struct Case {
    double mex, slow, other;  // CPU seconds on each one's figure's test
    std::string warned;       // "" for none
  };
  const std::vector<Case> cases = {
      // The limit of 2 s keeps its room above a figure up to 2 / (2 x 1.25) = 0.8 s.
      {0.1, 0.2, 0.2, ""},             // as recorded
      {0.3, 0.6, 0.6, ""},             // a busy machine: three times every figure
      {0.3, 0.6, 2.1, ""},             // 0.7 s with the load taken out: still room
      {0.3, 0.6, 2.7, "other_wrong"},  // 0.9 s with the load taken out
      {0.1, 0.2, 0.9, "other_wrong"},  // 0.9 s on an idle machine
  };
  for (const Case& c : cases) {
    runner::task_outcome o;
    o.tests = tests("a", "b");
    o.runs.assign(2, std::vector<runner::run_result>(4));
    o.runs[0][0].cpu_seconds = c.mex;
    o.runs[1][1].cpu_seconds = c.slow;
    o.runs[1][2].cpu_seconds = c.other;
    o.runs[1][3].cpu_seconds = 9;  // the time-out's time says nothing here
    const std::vector<std::string> w = runner::limit_warnings(m, o);
    if (c.warned.empty()) {
      EXPECT_TRUE(w.empty()) << joined(w);
    } else {
      ASSERT_EQ(w.size(), 1u) << joined(w);
      EXPECT_EQ(w[0].rfind("warning: mex_scan: " + c.warned + " took ", 0), 0u) << w[0];
    }
  }
}

TEST(ThreeDigitsDown, NeverRoundsUp) {
  struct Case { double v, want; };
  const std::vector<Case> cases = {{22.2222, 22.2}, {3.48, 3.48}, {1.0, 1.0}, {1.9999, 1.99},
                                   {0.123456, 0.123}, {12345, 12300}};
  for (const Case& c : cases) EXPECT_NEAR(runner::three_digits_down(c.v), c.want, 1e-9) << c.v;
}

}  // namespace
