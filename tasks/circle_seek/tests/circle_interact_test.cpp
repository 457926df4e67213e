// The circle finders against circle_judge through the interaction runner:
// the circle (3, 4) r = 10, random circles holding the origin (largest error
// recorded, failing only on protocol errors and wrong query counts), the
// runner's handling of programs that hang, leave early, or never stop
// writing, the stop at a rejection, a judge whose exit status is its verdict
// (a judge package's output validator), and the `interact` command with its
// PATH lookup.
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interact.h"
#include "process.h"
#include "support/process.h"

namespace {

using proc::command;

class CircleInteract : public ::testing::Test {
 protected:
  // Most programs here run in their sandbox.
  void SetUp() override {
    SKIP_WITHOUT_SANDBOX();
    test_ = (dir_.path / "test").string();
    write_circle(3, 4, 10);
  }

  // In the circle format the judge reads: millionths, 6 decimals.
  void write_circle(double x, double y, double r) {
    std::FILE* f = std::fopen(test_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%.6f %.6f %.6f\n", x, y, r);
    std::fclose(f);
  }
  // Shell scripts as programs need more of the machine than a sandbox
  // holds: they run with `sandbox` false.
  interact::outcome run(const command& program, std::vector<std::string> judge_flags = {},
                  double time_limit = 20, bool sandbox = true) {
    judge_flags.push_back(test_);
    interact::outcome i = interact::run(program, {program_path("circle_judge"), judge_flags}, time_limit,
                                        interact::verdict_channel::result_file, {.sandbox = sandbox});
    for (const std::string* err : {&i.program.err, &i.judge.err}) {
      EXPECT_EQ(err->find("Sanitizer"), std::string::npos) << *err;
      EXPECT_EQ(err->find("runtime error:"), std::string::npos) << *err;
    }
    return i;
  }

  void random_circles(const std::string& program, long queries);

  const proc::temp_dir dir_{"circle_interact"};
  std::string test_;
};



TEST_F(CircleInteract, CircleAtThreeFourRadiusTen) {
  struct Case { std::string program; std::string tolerance; long queries; double bound; };
  const std::vector<Case> cases = {
      {"circle_seek", "0.001", 90, 0.001},
      {"circle_seek_fixed", "1e-8", 400, 1e-8},
  };
  for (const Case& c : cases) {
    interact::outcome i = run({program_path(c.program), {}}, {"--tolerance=" + c.tolerance});
    EXPECT_FALSE(i.timed_out);
    EXPECT_EQ(i.program.exit_code, 0) << c.program;
    EXPECT_EQ(i.judge.exit_code, 0) << c.program << ": " << i.judge.err;
    EXPECT_EQ(i.report.verdict, interact::verdict::accepted) << c.program;
    EXPECT_EQ(i.report.queries, c.queries) << c.program;
    ASSERT_TRUE(i.report.error.has_value());
    EXPECT_LE(*i.report.error, c.bound) << c.program;
    EXPECT_EQ(i.program.err, "");
  }
}

// Circles holding the origin whose rays all leave them below 1000000
// (|centre| + r < 1000000), radii log-uniform from 1 up, the same circles for
// both programs. The error depends on the geometry, so an answer beyond the
// judge's tolerance is counted and reported, not failed.
void CircleInteract::random_circles(const std::string& program, long queries) {
#if defined(__SANITIZE_ADDRESS__)
  // An instrumented process takes a good part of a second to start and end
  // (the leak check at exit), so the checked build walks the first circles only.
  constexpr int kCircles = 25;
#else
  constexpr int kCircles = 200;
#endif
  std::mt19937_64 gen(20261216);
  std::uniform_real_distribution<double> unit(0, 1);
  double worst = 0;
  int beyond = 0;
  std::string at;
  for (int k = 0; k < kCircles; ++k) {
    const double r = std::pow(10.0, 6 * unit(gen)) * (1 - 1e-9);
    const double d = unit(gen) * std::min(r, 1e6 - r) * 0.999;
    const double angle = 2 * M_PI * unit(gen);
    const double x = d * std::cos(angle), y = d * std::sin(angle);
    write_circle(x, y, r);
    interact::outcome i = run({program_path(program), {}});
    const std::string where =
        "circle " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(r);
    ASSERT_FALSE(i.timed_out) << where;
    ASSERT_TRUE(i.report.verdict == interact::verdict::accepted ||
                i.report.verdict == interact::verdict::wrong_answer)
        << where << ": " << i.judge.err;
    // After a rejection the program may be killed before it gets to exit.
    if (i.report.verdict == interact::verdict::accepted || i.program.signal == 0) {
      ASSERT_EQ(i.program.exit_code, 0) << where;
    } else {
      ASSERT_EQ(i.program.signal, SIGKILL) << where;
    }
    ASSERT_EQ(i.report.queries, queries) << where;
    ASSERT_TRUE(i.report.error.has_value()) << where;
    const double e = static_cast<double>(*i.report.error);
    if (i.report.verdict == interact::verdict::wrong_answer) ++beyond;
    if (!(e <= worst)) {  // a NaN error is the worst
      worst = e;
      at = where;
    }
  }
  std::cout << program << ": largest error " << worst << " (" << at << "), " << beyond << " of "
            << kCircles << " beyond 0.001\n";
  RecordProperty("largest_error", std::to_string(worst));
  RecordProperty("beyond_tolerance", beyond);
}

TEST_F(CircleInteract, RandomCirclesCircleSeek) { random_circles("circle_seek", 90); }

TEST_F(CircleInteract, RandomCirclesCircleSeekFixed) { random_circles("circle_seek_fixed", 400); }

TEST_F(CircleInteract, ProgramThatHangsIsKilledWithTheJudge) {
  interact::outcome i = run({"/bin/sleep", {"30"}}, {}, 0.3);
  EXPECT_TRUE(i.timed_out);
  EXPECT_EQ(i.program.signal, SIGKILL);
  EXPECT_EQ(i.judge.signal, SIGKILL);
  EXPECT_EQ(i.report.verdict, interact::verdict::timed_out);
  EXPECT_EQ(i.report.queries, -1);
}

TEST_F(CircleInteract, ProgramThatLeavesEarly) {
  struct Case { command program; std::string err; bool sandbox; };
  const std::vector<Case> cases = {
      {{"/bin/true", {}}, "", true},
      // Closes its input first, so the judge's reply meets a pipe with no
      // reader: the judge must survive that and still see the end of input.
      {{"/bin/sh", {"-c", "echo oops >&2; exec 0<&-; echo '? 0 0'; sleep 0.2"}}, "oops\n", false},
  };
  for (const Case& c : cases) {
    interact::outcome i = run(c.program, {}, 20, c.sandbox);
    EXPECT_FALSE(i.timed_out);
    EXPECT_EQ(i.program.exit_code, 0);
    EXPECT_EQ(i.program.err, c.err);
    EXPECT_EQ(i.judge.signal, 0);
    EXPECT_EQ(i.judge.exit_code, 2);
    EXPECT_EQ(i.report.verdict, interact::verdict::protocol_violation);
    EXPECT_EQ(i.report.message, "the input ends before the answer line");
    EXPECT_EQ(i.judge.err.rfind("circle_judge: protocol-violation: ", 0), 0u) << i.judge.err;
  }
}

// The query limit ends a program that never stops asking; its next write
// then meets a closed pipe, unless the kill after the rejection comes first.
TEST_F(CircleInteract, ProgramThatNeverStopsWriting) {
  interact::outcome i = run({"/usr/bin/yes", {"? 0 0"}}, {"--limit=50"});
  EXPECT_FALSE(i.timed_out);
  EXPECT_TRUE(i.program.signal == SIGPIPE || i.program.signal == SIGKILL) << i.program.signal;
  EXPECT_EQ(i.judge.exit_code, 2);
  EXPECT_EQ(i.report.verdict, interact::verdict::protocol_violation);
  EXPECT_EQ(i.report.queries, 50);
}

TEST_F(CircleInteract, ProgramsThatCannotStart) {
  const command judge{program_path("circle_judge"), {test_}};
  for (const command& program :
       {command{"/no/such/program", {}}, command{dir_.path.string(), {}}, command{test_, {}}}) {
    try {
      interact::run(program, judge, 5);
      ADD_FAILURE() << program.path << " started";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("program: cannot run " + program.path + ": ", 0), 0u)
          << e.what();
    }
  }
  try {
    interact::run({program_path("circle_seek"), {}}, {"/no/such/judge", {}}, 5);
    ADD_FAILURE() << "the judge started";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("judge: cannot run /no/such/judge: ", 0), 0u) << e.what();
  }
}

// A judge that has rejected the dialogue ends the run: the program is killed
// at once, with what it started, long before the limit. After an acceptance
// it is waited for and exits on its own.
TEST_F(CircleInteract, RejectionStopsTheProgram) {
  struct Case { std::string script; interact::verdict verdict; bool killed; };
  const std::vector<Case> cases = {
      {"echo '! 0 0'; exec sleep 60", interact::verdict::wrong_answer, true},
      {"echo '! 0 0'; sleep 60", interact::verdict::wrong_answer, true},  // the shell waits for its sleep
      {"echo '? 0'; exec sleep 60", interact::verdict::protocol_violation, true},
      {"echo '! 3 4'; exec sleep 0.5", interact::verdict::accepted, false},
  };
  for (const Case& c : cases) {
    interact::outcome i = run({"/bin/sh", {"-c", c.script}}, {}, 60, false);
    EXPECT_FALSE(i.timed_out) << c.script;
    EXPECT_EQ(i.report.verdict, c.verdict) << c.script;
    EXPECT_EQ(i.judge.signal, 0) << c.script;
    EXPECT_EQ(i.program.signal, c.killed ? SIGKILL : 0) << c.script;
    if (c.killed) {
      EXPECT_LE(i.judge_wall_seconds, i.program_wall_seconds) << c.script;
    } else {
      EXPECT_EQ(i.program.exit_code, 0) << c.script;
    }
  }
}

// A judge package's output validator: its arguments untouched (the script
// accepts only the one line "hello" and exactly its one argument, so an
// appended RESULT path is a rejection), its exit status the verdict.
TEST_F(CircleInteract, ExitStatusJudge) {
  const command validator{
      "/bin/sh", {"-c", "read line; [ \"$line\" = hello ] && [ $# -eq 1 ] && exit 42; exit 43",
                  "validator", "feedback"}};
  struct Case {
    std::string name;
    command program, judge;
    double limit;
    interact::verdict verdict;
    bool timed_out;
    int program_signal;
  };
  const std::vector<Case> cases = {
      {"accepted, waited for", {"/bin/sh", {"-c", "echo hello; exec sleep 0.5"}}, validator, 60,
       interact::verdict::accepted, false, 0},
      {"rejected, stopped", {"/bin/sh", {"-c", "echo bye; exec sleep 60"}}, validator, 60,
       interact::verdict::wrong_answer, false, SIGKILL},
      {"judge error, stopped", {"/bin/sleep", {"60"}}, {"/bin/sh", {"-c", "exit 3"}}, 60,
       interact::verdict::judge_failure, false, SIGKILL},
      {"judge killed by a signal", {"/bin/sleep", {"60"}}, {"/bin/sh", {"-c", "kill -9 $$"}}, 60,
       interact::verdict::judge_failure, false, SIGKILL},
      {"accepted, program hangs", {"/bin/sh", {"-c", "echo hello; exec sleep 60"}}, validator,
       0.5, interact::verdict::accepted, true, SIGKILL},
      {"nothing came", {"/bin/sleep", {"60"}}, {"/bin/sleep", {"60"}}, 0.3,
       interact::verdict::timed_out, true, SIGKILL},
  };
  for (const Case& c : cases) {
    // A shell script needs more of the machine than a sandbox holds.
    interact::outcome i = interact::run(c.program, c.judge, c.limit, interact::verdict_channel::exit_status,
                                        {.sandbox = c.program.path != "/bin/sh"});
    EXPECT_EQ(i.report.verdict, c.verdict) << c.name;
    EXPECT_EQ(i.timed_out, c.timed_out) << c.name;
    EXPECT_EQ(i.program.signal, c.program_signal) << c.name;
    EXPECT_EQ(i.report.queries, -1) << c.name;
    if (c.program_signal == 0) {
      EXPECT_EQ(i.program.exit_code, 0) << c.name;
    }
  }
}

TEST_F(CircleInteract, Command) {
  const std::string seek = program_path("circle_seek"), judge = program_path("circle_judge");
  struct Case { std::vector<std::string> args; int exit_code; std::string start; };
  const std::vector<Case> cases = {
      {{seek, "--", judge, test_}, 0, "verdict accepted\nqueries 90\nerror 0.000463"},
      {{"--time-limit=5", seek, "--", judge, "--tolerance=1e-9", test_}, 1,
       "verdict wrong-answer\nqueries 90\n"},
      {{"--time-limit=0.2", "/bin/sleep", "5", "--", judge, test_}, 1, "verdict timed-out\nqueries -1\n"},
      {{"--time-limit", "0.2", "/bin/sleep", "5", "--", judge, test_}, 1,
       "verdict timed-out\nqueries -1\n"},
      // Options end at PROGRAM: the rest is the sides' own.
      {{"--time-limit=0.2", "--no-sandbox", "/bin/sh", "-c", "sleep 5", "--time-limit=60", "--", judge,
        test_},
       1, "verdict timed-out\n"},
      {{"--time-limit"}, 2, ""},
      // A word of the judge's own is printed as it wrote it; no verdict line, as nothing.
      {{"/bin/true", "--", "/bin/sh", "-c", "echo 'verdict odd word' > \"$1\"", "judge"}, 1,
       "verdict odd word\nqueries -1\n"},
      {{"/bin/true", "--", "/bin/sh", "-c", "echo 'queries 3' > \"$1\"", "judge"}, 1,
       "verdict \nqueries 3\n"},
      {{seek, judge, test_}, 2, ""},
      {{"--time-limit=0", seek, "--", judge, test_}, 2, ""},
      {{"/no/such/program", "--", judge, test_}, 2, ""},
  };
  for (const Case& c : cases) {
    run_result r = run_program(program_path("interact"), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0];
    EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << r.out;
    if (c.exit_code == 2) {
      EXPECT_EQ(r.err.rfind("interact: ", 0), 0u) << r.err;
    }
  }
  run_result r = run_program(program_path("interact"), {"/bin/sleep", "5", "--time-limit=0.2"});
  EXPECT_EQ(r.exit_code, 2) << "a missing judge";
}

// Names without '/' are looked up in PATH as a shell does: entries in turn,
// skipping what is not an executable regular file; names with '/' are paths.
// A side that cannot be found or started is named.
TEST_F(CircleInteract, CommandFindsProgramsOnPath) {
  const std::filesystem::path decoy = dir_.path / "decoy";
  std::filesystem::create_directories(decoy / "circle_judge");  // a directory, not a program
  { std::ofstream(decoy / "circle_seek") << "not a program\n"; }  // not executable
  const std::string bin = std::filesystem::path(program_path("interact")).parent_path().string();
  const std::string path = "PATH=" + decoy.string() + ":" + bin + ":/usr/bin:/bin";
  struct Case { std::vector<std::string> args; int exit_code; std::string out, err; };
  const std::vector<Case> cases = {
      {{"circle_seek", "--", "circle_judge", test_}, 0, "verdict accepted\nqueries 90\n", ""},
      {{"--time-limit=0.2", "sleep", "5", "--", "circle_judge", test_}, 1,
       "verdict timed-out\n", ""},
      {{"no_such_program", "--", "circle_judge", test_}, 2, "",
       "interact: program: no_such_program: not found in PATH\n"},
      {{"circle_seek", "--", "no_such_judge", test_}, 2, "",
       "interact: judge: no_such_judge: not found in PATH\n"},
      {{(decoy / "circle_seek").string(), "--", "circle_judge", test_}, 2, "",
       "interact: program: cannot run " + (decoy / "circle_seek").string() + ": "},
      {{"circle_seek", "--", (decoy / "circle_judge").string(), test_}, 2, "",
       "interact: judge: cannot run " + (decoy / "circle_judge").string() + ": "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {path, "interact"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    run_result r = run_program("/usr/bin/env", args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
  }
}

}  // namespace
