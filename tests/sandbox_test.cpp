// The sandbox of a program under test (process.h), end to end with the
// hostile stand-ins of tests/standins/: each thing they try is refused and
// leaves nothing changed outside the run, the same runs without the
// sandbox show that the stand-ins do reach it, limits and crashes end as
// they do without it, the runner and the judge outlive what a program
// signals, and the runner and interact stop, naming --no-sandbox, where the
// kernel refuses the namespaces. Every test skips, saying why, on a machine
// whose kernel refuses them.
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interact.h"
#include "process.h"
#include "support/listener.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

proc::limited_run run_in(bool sandbox, const std::vector<std::string>& args, const fs::path& out,
                         double cpu_seconds = 20, long memory_mib = 256) {
  return proc::run_limited({program_path("standin_reach"), args}, "/dev/null", out, cpu_seconds, 120,
                           {.memory_mib = memory_mib, .sandbox = sandbox});
}

// Processes of the machine whose name is `name`.
int processes_named(const std::string& name) {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(e.path() / "comm");
    std::string found;
    if (std::getline(comm, found) && found == name) ++n;
  }
  return n;
}

// What a sandboxed program tries, and fails at; the same attempts without a
// sandbox succeed where `reached_bare` says so (they are harmless then),
// which shows that the stand-in is able to.
TEST(Sandbox, ProgramsReachNothingOutsideTheirRun) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir dir("sandbox_test");
  const fs::path answer = dir.path / "01.a", cache = dir.path / "cache" / "tests" / "entry",
                 manifest = dir.path / "task.txt";
  fs::create_directories(cache.parent_path());
  proc::write_file(answer, "42\n");
  proc::write_file(cache, "7\n");
  proc::write_file(manifest, "time_limit 1\n");
  const listener server;
  const std::string me = std::to_string(getpid());
  const bool root = geteuid() == 0;
  struct Case { std::vector<std::string> args; bool reached_bare; };
  const std::vector<Case> cases = {
      {{"read", answer.string()}, true},           // another run's test or answer
      {{"read", cache.string()}, true},            // the cache
      {{"write", manifest.string()}, false},       // the task's files
      {{"connect", std::to_string(server.port)}, true},
      {{"signal", me}, false},                     // a process outside
      {{"proc", me}, true},                        // its /proc
      {{"ptrace", me}, false},
      {{"sysrq", {}}, root && fs::exists("/proc/sysrq-trigger")},  // guarded by root's checks
      {{"environment", {}}, true},
      {{"capabilities", {}}, root},
  };
  for (Case c : cases) {
    if (c.args.back().empty()) c.args.pop_back();
    SCOPED_TRACE(c.args[0]);
    const proc::limited_run r = run_in(true, c.args, dir.path / "out");
    EXPECT_EQ(r.end.signal, 0) << r.end.err;
    EXPECT_EQ(r.end.exit_code, 1) << r.end.err;
    if (c.reached_bare) {
      const proc::limited_run bare = run_in(false, c.args, dir.path / "out");
      EXPECT_EQ(bare.end.exit_code, 0) << "reached without a sandbox: " << bare.end.err;
    }
  }
  EXPECT_EQ(proc::slurp(manifest), "time_limit 1\n");
  // Only the run without a sandbox connected.
  EXPECT_TRUE(server.reached());
  const listener untouched;
  run_in(true, {"connect", std::to_string(untouched.port)}, dir.path / "out");
  EXPECT_FALSE(untouched.reached());
}

// Its working folder and /tmp are its own and empty: a file left there is
// not where the runner is, in the machine's /tmp, nor in the next run.
TEST(Sandbox, FilesItLeavesGoWithTheRun) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir dir("sandbox_test");
  const std::string name = "left_by_" + std::to_string(getpid());
  for (const std::string& where : {name, "/tmp/" + name}) {
    SCOPED_TRACE(where);
    EXPECT_EQ(run_in(true, {"leave", where}, dir.path / "out").end.exit_code, 0);
    EXPECT_FALSE(fs::exists(fs::current_path() / name));
    EXPECT_FALSE(fs::exists("/tmp/" + name));
    EXPECT_EQ(run_in(true, {"find", where}, dir.path / "out").end.exit_code, 1);
  }
}

// Whatever it starts ends with the run: a child in a session of its own
// that outlives it, and a fork bomb, stopped at the process cap.
TEST(Sandbox, ItsProcessesEndWithIt) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir dir("sandbox_test");
  const proc::command lingers{program_path("standin_lingers"), {"session"}};
  proc::limited_run r = proc::run_limited(lingers, "/dev/null", dir.path / "out", 20, 120, {});
  EXPECT_EQ(r.end.exit_code, 0) << r.end.err;
  EXPECT_EQ(proc::slurp(dir.path / "out"), "0\n");
  EXPECT_EQ(processes_named("standin_lingers"), 0);
  r = proc::run_limited({program_path("standin_lingers"), {"bomb"}}, "/dev/null", dir.path / "out", 20,
                        120, {});
  EXPECT_EQ(r.end.stopped, proc::stop_reason::processes);
  EXPECT_EQ(r.end.signal, SIGKILL);
  EXPECT_FALSE(r.wall_killed);
  EXPECT_EQ(processes_named("standin_lingers"), 0);
}

// The first line of standard error with its numbers left out: a sanitizer
// report names the pid, which differs from run to run.
std::string shape_of(const std::string& err) {
  std::string line = err.substr(0, err.find('\n'));
  std::string shape;
  for (char c : line) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) shape += c;
  }
  return shape;
}

// A crash ends as it does without the sandbox: the init passes the
// program's signal or status on unchanged, and the limits watch the
// program itself.
TEST(Sandbox, EndsAndLimitsAreTheProgramsOwn) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir dir("sandbox_test");
  struct Case { std::string mode; int release_signal; };
  for (const Case& c : {Case{"abort", SIGABRT}, Case{"segv", SIGSEGV}, Case{"throw", SIGABRT}}) {
    SCOPED_TRACE(c.mode);
    const proc::command dies{program_path("standin_dies"), {c.mode}};
    const proc::limited_run boxed = proc::run_limited(dies, "/dev/null", dir.path / "out", 20, 120, {});
    const proc::limited_run bare =
        proc::run_limited(dies, "/dev/null", dir.path / "out", 20, 120, {.sandbox = false});
    EXPECT_EQ(boxed.end.signal, bare.end.signal);
    EXPECT_EQ(boxed.end.exit_code, bare.end.exit_code);
    EXPECT_EQ(shape_of(boxed.end.err), shape_of(bare.end.err)) << boxed.end.err;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(boxed.end.signal, c.release_signal);
#endif
    if (c.mode == "throw") {
      EXPECT_NE(boxed.end.err.find("thrown out of main"), std::string::npos) << boxed.end.err;
    }
  }
  const proc::limited_run spin = proc::run_limited({program_path("standin_spin"), {}}, "/dev/null",
                                                   dir.path / "out", 0.3, 120, {});
  EXPECT_EQ(spin.end.stopped, proc::stop_reason::time);
  EXPECT_FALSE(spin.wall_killed);
  const proc::limited_run hog = proc::run_limited({program_path("standin_hog"), {}}, "/dev/null",
                                                  dir.path / "out", 20, 120, {.memory_mib = 64});
  EXPECT_TRUE(hog.end.stopped == proc::stop_reason::memory || proc::memory_refused(hog.end))
      << static_cast<int>(hog.end.stopped) << hog.end.err;
}

// A program that kills its parents, everything it sees and its own group
// ends by its own hand: the spawner runs the next program, and the judge of
// its dialogue gives its verdict.
TEST(Sandbox, WhatItSignalsIsItsOwn) {
  SKIP_WITHOUT_SANDBOX();
  const proc::temp_dir dir("sandbox_test");
  const proc::command killer{program_path("standin_kills_parents"), {}};
  const proc::limited_run r = proc::run_limited(killer, "/dev/null", dir.path / "out", 20, 120, {});
  EXPECT_EQ(r.end.signal, SIGKILL) << "killed by its own kill(0)";
  EXPECT_EQ(run_in(true, {"find", "nothing"}, dir.path / "out").end.exit_code, 1);
  const interact::outcome i =
      interact::run(killer, {"/bin/sh", {"-c", "cat > /dev/null; exit 42"}}, 60,
                    interact::verdict_channel::exit_status);
  EXPECT_EQ(i.judge.signal, 0);
  EXPECT_EQ(i.judge.exit_code, 42);
  EXPECT_EQ(i.report.verdict, interact::verdict::accepted);
  EXPECT_EQ(i.program.signal, SIGKILL);
  // Stopping what it sees stops nothing of the run: it ends on its own.
  const proc::limited_run stopper = proc::run_limited({killer.path, {"stop"}}, "/dev/null",
                                                      dir.path / "out", 20, 120, {});
  EXPECT_EQ(stopper.end.exit_code, 0) << stopper.end.err;
  EXPECT_FALSE(stopper.wall_killed);
}

// `interact` sandboxes the program and says so; --no-sandbox runs it bare.
TEST(Sandbox, InteractSaysWhetherItRan) {
  SKIP_WITHOUT_SANDBOX();
  const std::string judge = "/bin/sh";
  const std::vector<std::string> judge_args = {"--", judge, "-c", "echo 'verdict accepted' > \"$1\"", "judge"};
  for (const bool sandbox : {true, false}) {
    std::vector<std::string> args;
    if (!sandbox) args.push_back("--no-sandbox");
    args.insert(args.end(), {program_path("standin_reach"), "environment"});
    args.insert(args.end(), judge_args.begin(), judge_args.end());
    const run_result r = run_program(program_path("interact"), args);
    EXPECT_NE(r.out.find(sandbox ? "\nprogram exit 1\n" : "\nprogram exit 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(sandbox ? "\nsandbox yes\n" : "\nsandbox no\n"), std::string::npos) << r.out;
  }
}

// Where the kernel refuses the namespaces (here a /proc with a file masked,
// as containers mask it, so that no fresh /proc may be mounted), the runner
// and interact stop with one line that says why and names --no-sandbox;
// with it, the runner runs and marks every run. Needs root and unshare.
TEST(Sandbox, ARefusedSandboxStopsTheRunUnlessWaived) {
  SKIP_WITHOUT_SANDBOX();
  if (geteuid() != 0 || !fs::exists("/usr/bin/unshare") || !fs::exists("/proc/timer_list")) {
    GTEST_SKIP() << "needs root, /usr/bin/unshare and /proc/timer_list to mask";
  }
  const proc::temp_dir dir("sandbox_test");
  fs::create_directories(dir.path / "tasks" / "mex_scan");
  proc::write_file(dir.path / "tasks" / "mex_scan" / "task.txt",
                   "time_limit 5\nmemory_limit 64\nformat sequence\nprogram mex_scan\n"
                   "test sequence_gen -n 1 -shape equal -max 0 1\nsample\n"
                   "bound n a tiny set\nbound value a tiny set\nno_time_window a tiny set\n"
                   "class negative a tiny set\nclass both_signs a tiny set\nclass equal a tiny set\n"
                   "class increasing a tiny set\nclass decreasing a tiny set\n"
                   "class repeated a tiny set\nclass distinct a tiny set\n");
  auto masked = [&](std::vector<std::string> command) {
    std::vector<std::string> args = {"--mount", "--propagation", "private", "/bin/sh", "-c",
                                     "mount --bind /dev/null /proc/timer_list && exec \"$@\"", "sh"};
    args.insert(args.end(), command.begin(), command.end());
    return run_program("/usr/bin/unshare", args);
  };
  const std::vector<std::string> runner = {program_path("runner"), "--tasks", (dir.path / "tasks").string(),
                                           "--report", (dir.path / "report").string(), "--no-cache", "--no-build"};
  run_result r = masked(runner);
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_EQ(r.err, "runner: the kernel refuses the programs a sandbox (cannot mount a /proc of its own: "
                   "Operation not permitted); --no-sandbox runs them without one\n");
  std::vector<std::string> waived = runner;
  waived.push_back("--no-sandbox");
  r = masked(waived);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("1 of 1 run of mex_scan ran without a sandbox (--no-sandbox)\n", 0), 0u) << r.out;
  r = masked({program_path("interact"), program_path("standin_reach"), "environment", "--", "/bin/true"});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("interact: the kernel refuses the program a sandbox (cannot mount a /proc of its own"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--no-sandbox"), std::string::npos) << r.err;
}

}  // namespace
