// The problem-set runner end to end, on tiny test sets written here (in
// task folders named after the registered tasks, whose checks they use):
// the real programs pass; every verdict comes out on purpose from a faulty
// stand-in program (tests/standins/), and the manifest's expectations are
// enforced both ways, for accepted programs and wrong solutions; stress
// finds, shrinks and saves a failing input, and shrinks only to inputs on
// which the reference passes and the program fails the same way; export
// writes the tests and the models' answers; non-deterministic generators
// and broken manifests stop the run. Also the line diff of the checks as a
// unit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check.h"
#include "invalid_inputs.h"
#include "manifest.h"
#include "process.h"
#include "test_formats.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

std::string slurp_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of the table line for `program` of `task`; empty when there is none.
std::vector<std::string> table_row(const std::string& out, const std::string& task,
                                   const std::string& program) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);
    if (words.size() >= 2 && words[0] == task && words[1] == program) return words;
  }
  return {};
}

class Runner : public ::testing::Test {
 protected:
  // The runner sandboxes its programs unless told not to.
  void SetUp() override {
    SKIP_WITHOUT_SANDBOX();
    tasks_ = dir_ / "tasks";
    report_ = dir_ / "report";
    cache_ = dir_ / "cache";
    fs::create_directories(tasks_);
  }

  // A task's manifest. The tiny test sets here reach few bounds, so unless
  // `bounds` is false the manifest gets a reason for each of its format's.
  void manifest(const std::string& name, const std::string& text, bool bounds = true) {
    fs::create_directories(tasks_ / name);
    std::ofstream out(tasks_ / name / "task.txt");
    out << text;
    const std::size_t at = text.find("format ");
    if (!bounds || at == std::string::npos) return;
    const std::string format = text.substr(at + 7, text.find('\n', at) - at - 7);
    if (!runner::known_format(format)) return;
    out << "\n";
    for (const formats::quantity& q : runner::format_quantities(format)) out << "bound " << q.name << " a tiny set\n";
  }

  run_result runner(std::vector<std::string> args) {
    std::vector<std::string> all = {"--tasks", tasks_.string(), "--report", report_.string(),
                                    "--cache", cache_.string(), "--jobs", "2"};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(program_path("runner"), all);
  }

  const proc::temp_dir scratch_{"runner_test"};
  const fs::path& dir_ = scratch_.path;
  fs::path tasks_, report_, cache_;
};

// The runner's option for programs that start other programs of the bin
// folder or a shell, which their sandbox does not hold.
const char* kNoSandbox = "--no-sandbox";

const char* kMexHeader = "time_limit 0.5\nmemory_limit 64\nformat sequence\n";
const char* kRoomyMexHeader = "time_limit 5\nmemory_limit 64\nformat sequence\n";
const char* kCircleHeader =
    "time_limit 0.5\nmemory_limit 64\nformat circle\njudge circle_judge --limit=400\n";
// An interactive task whose judge only listens, so that a program can
// write as much as it likes before anyone decides.
const char* kSinkHeader =
    "time_limit 0.5\nmemory_limit 64\noutput_limit 1\nformat circle\njudge standin_sink\n";

// The runner's own peak, whatever a program writes: its tests and answers
// are small here, and no output is held whole. The sanitizers' shadow
// memory takes its share in that build.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRunnerPeakKib = 256 * 1024;
#else
constexpr long kRunnerPeakKib = 64 * 1024;
#endif

// One run's CPU time and peak memory from a task report's table of runs:
// the row of test `number`, "| 01 | `generator` | VERDICT 0.12 s 3.4 MiB |".
struct run_stats {
  double cpu_seconds = -1, peak_mib = -1;
};
run_stats reported_run(const std::string& report, const std::string& number) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| " + number + " |", 0) != 0) continue;
    std::istringstream words(line.substr(line.rfind('`') + 1));
    std::string bar, verdict, s, mib_word;
    run_stats r;
    words >> bar >> verdict >> r.cpu_seconds >> s >> r.peak_mib >> mib_word;
    if (s == "s" && mib_word == "MiB") return r;
  }
  ADD_FAILURE() << "no run of test " << number << " in\n" << report;
  return {};
}

TEST_F(Runner, RealProgramsPassATinySet) {
  manifest("root_report",
           "time_limit 2\nmemory_limit 256\nformat children_list\n"
           "program root_report\ntest pathtree_maker -n 1 1\ntest pathtree_maker -n 50 2\n");
  manifest("region_split",
           "time_limit 2\nmemory_limit 256\nformat coloured_tree\n"
           "program region_split\ntest tree_gen -n 1 -shape random -colours 2 1\n"
           "test tree_gen -n 12 -shape random -colours 3 2\ntest tree_gen -n 300 -shape path -colours 2 3\n");
  manifest("queue_rows",
           "time_limit 2\nmemory_limit 256\nformat queue_script\n"
           "program queue_rows\ntest script_gen -n 50 -initial 5 -shape mixed 1\n");
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\ntest sequence_gen -n 1 -shape random -max 1000 1\n"
                           "test sequence_gen -n 40 -shape small 2\n");
  manifest("circle_seek", std::string(kCircleHeader) +
                              "program circle_seek\nprogram circle_seek_fixed\n"
                              "test circle_gen -n 1 -shape deep 1\n");
  manifest("bitonic_count",
           "time_limit 2\nmemory_limit 256\nformat sequence\n"
           "program bitonic_count\nprogram bitonic_enum\n"
           "test sequence_gen -n 12 -shape random -max 1000 1\ntest sequence_gen -n 40 -shape random -max 1000 2\n"
           "expect bitonic_enum skip\n");
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  struct Row { std::string task, program, passed; };
  const std::vector<Row> rows = {
      {"root_report", "root_report", "2/2"},     {"region_split", "region_split", "3/3"},
      {"queue_rows", "queue_rows", "1/1"},       {"mex_scan", "mex_scan", "2/2"},
      {"circle_seek", "circle_seek", "1/1"},     {"circle_seek", "circle_seek_fixed", "1/1"},
      {"bitonic_count", "bitonic_count", "2/2"}, {"bitonic_count", "bitonic_enum", "1/1"},
  };
  for (const Row& row : rows) {
    const std::vector<std::string> words = table_row(r.out, row.task, row.program);
    ASSERT_GE(words.size(), 15u) << row.program << "\n" << r.out;
    EXPECT_EQ(words[2], row.passed) << row.program;  // OK
    EXPECT_EQ(words[3], row.passed) << row.program;  // as expected
    // The worst CPU time and peak memory, each beside the task's limit.
    EXPECT_EQ(words[5] + " " + words[6], "s of") << r.out;
    EXPECT_EQ(words[12] + " " + words[13], "MiB of") << r.out;
  }
  // The circle rows end with the query counts of the two strategies.
  EXPECT_EQ(table_row(r.out, "circle_seek", "circle_seek").back(), "90") << r.out;
  EXPECT_EQ(table_row(r.out, "circle_seek", "circle_seek_fixed").back(), "400") << r.out;
  EXPECT_NE(r.out.find("1 skipped"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;
  const std::string summary = slurp_file(report_ / "summary.md");
  EXPECT_NE(summary.find("| mex_scan | mex_scan | 2/2 | 2/2 | "), std::string::npos) << summary;
  EXPECT_NE(summary.find("- [mex_scan](mex_scan.md)\n"), std::string::npos) << summary;
  EXPECT_TRUE(fs::exists(report_ / "mex_scan.mex_scan.svg"));
  // The invocations table: every run of every program on every test.
  const std::string bitonic = slurp_file(report_ / "bitonic_count.md");
  EXPECT_NE(bitonic.find("| 02 | `sequence_gen -n 40 -shape random -max 1000 2` | OK "), std::string::npos)
      << bitonic;
  EXPECT_NE(bitonic.find(" MiB | skip |\n"), std::string::npos) << bitonic;
}

TEST_F(Runner, ARunOfSomeTasksLeavesTheOtherTasksReports) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\ntest sequence_gen -n 10 -shape small 1\n"
                           "test sequence_gen -n 2000 -shape small 2\n");
  manifest("root_report", "time_limit 2\nmemory_limit 256\nformat children_list\n"
                          "program root_report\ntest pathtree_maker -n 5 1\ntest pathtree_maker -n 900 2\n");
  ASSERT_EQ(runner({"mex_scan"}).exit_code, 0);
  const run_result r = runner({"root_report"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(report_ / "mex_scan.md"));
  EXPECT_TRUE(fs::exists(report_ / "mex_scan.mex_scan.svg"));
  EXPECT_TRUE(fs::exists(report_ / "root_report.md"));
  const std::string summary = slurp_file(report_ / "summary.md");
  EXPECT_NE(summary.find("This run: root_report."), std::string::npos) << summary;
  EXPECT_EQ(summary.find("| mex_scan |"), std::string::npos) << summary;
  EXPECT_NE(summary.find("- [mex_scan](mex_scan.md), from an earlier run\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("- [root_report](root_report.md)\n"), std::string::npos) << summary;
}

TEST_F(Runner, CommandLineAsANewUserMeetsIt) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 1 1\n");
  manifest("root_report", "time_limit 2\nmemory_limit 256\nformat children_list\n"
                          "program root_report\ntest pathtree_maker -n 5 1\n");
  for (const char* help : {"--help", "-h"}) {
    const run_result r = runner({help});
    EXPECT_EQ(r.exit_code, 0) << help << r.err;
    EXPECT_EQ(r.err, "") << help;
    for (const char* option : {"--tasks DIR", "--report DIR", "--export DIR", "--package DIR",
                               "--format F", "--stress TASK", "--seed N", "-h, --help"}) {
      EXPECT_NE(r.out.find(option), std::string::npos) << help << " says nothing of " << option;
    }
  }
  const fs::path file = dir_ / "a_file";
  std::ofstream(file) << "x";
  struct Case { std::vector<std::string> args; std::string message; };
  const std::vector<Case> cases = {
      {{"-x"}, "runner: unknown option -x (runner --help tells the options)"},
      {{"mex_scna"}, "no task 'mex_scna' in " + tasks_.string() + "; the tasks are mex_scan, root_report"},
      {{"--stress", "mex_scan", "--seed", "0"}, "--seed needs a positive whole number"},
      {{"--export", (file / "out").string()}, "--export: cannot write in " + (file / "out").string()},
      {{"--package", (file / "out").string()}, "--package: cannot write in " + (file / "out").string()},
      {{"--report", (file / "out").string()}, "--report: cannot write in " + (file / "out").string()},
      {{"--package", (dir_ / "p").string(), "--format", "2023-07"}, "--format takes legacy or 2025-09"},
      {{"--format", "legacy"}, "--format goes with --package"},
      // Options in the one-word form, and the syntax's own errors.
      {{"--stress=mex_scan", "--seed=0"}, "--seed needs a positive whole number"},
      {{"--jobs=", "mex_scan"}, "--jobs needs a positive whole number"},
      {{"--stress"}, "runner: --stress needs a value (runner --help tells the options)"},
      {{"--no-cache=1"}, "runner: unknown option --no-cache=1 (runner --help tells the options)"},
  };
  for (const Case& c : cases) {
    const run_result r = runner(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "") << c.args[0];
  }
  // Nothing ran before the folder was found unwritable: no report.
  EXPECT_FALSE(fs::exists(report_));
  const run_result r =
      run_program(program_path("runner"), {"--tasks", (dir_ / "nowhere").string()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("no tasks folder at " + (dir_ / "nowhere").string() +
                       "; run the runner from the repository's top folder, or name the folder "
                       "with --tasks DIR"),
            std::string::npos)
      << r.err;
  // The folder named in one word, as every option with a value may be.
  const run_result one_word =
      run_program(program_path("runner"), {"--tasks=" + (dir_ / "nowhere").string(), "--jobs=1"});
  EXPECT_EQ(one_word.exit_code, 2);
  EXPECT_EQ(one_word.err.rfind("runner: no tasks folder at " + (dir_ / "nowhere").string() + ";", 0), 0u)
      << one_word.err;
}

TEST_F(Runner, EveryVerdictOnPurposeAndExpectationsHoldBothWays) {
  // A spinner is stopped by its CPU limit, or by the wall clock first when
  // the machine is busy: TL either way, so either reason may be given.
  struct Case { std::string program, header, verdict; std::vector<std::string> details; };
  const std::vector<Case> cases = {
      {"standin_wrong", kMexHeader, "WA", {"line 1: expected \"0\", got \"-7\""}},
      {"standin_crash", kMexHeader, "RE", {"killed by signal 6 (ABRT)"}},
      {"standin_exit", kMexHeader, "RE", {"exit status 3"}},
      {"standin_sleep", kMexHeader, "TL", {"of real time"}},
      {"standin_spin", kMexHeader, "TL", {"of CPU", "of real time"}},
      // Stopped by the watchdog as it passes 64 MiB; on a machine so busy
      // that the watchdog does not look in time, refused at the ceiling.
      {"standin_hog", kRoomyMexHeader, "ML",
       {"stopped past the memory limit of 64 MiB", "an allocation was refused"}},
      {"standin_flood", std::string(kMexHeader) + "output_limit 1\n", "OLE",
       {"stopped past the output limit of 1 MiB"}},
      {"standin_closes_stdout", kMexHeader, "TL", {"of CPU", "of real time"}},
      {"standin_flood", kSinkHeader, "OLE", {"stopped past the output limit of 1 MiB"}},
      {"standin_silent_asker", kCircleHeader, "TL", {"of real time"}},
      {"standin_chatty_asker", kCircleHeader, "PE", {"queries"}},
      {"standin_bad_line", kCircleHeader, "PE", {"hello"}},
  };
  for (const Case& c : cases) {
    const bool circle = c.header.find("format circle") != std::string::npos;
    const std::string task = circle ? "circle_seek" : "mex_scan";
    const std::string test = circle ? "test circle_gen -n 1 -shape deep 1\n"
                                    : "test sequence_gen -n 1 -shape equal -max 0 1\n";
    manifest(task, c.header + "program " + c.program + "\n" + test);
    run_result r = runner({});
    EXPECT_EQ(r.exit_code, 1) << c.program << "\n" << r.out << r.err;
    const std::string failure = task + "/01 " + c.program + ": " + c.verdict + ", expected OK";
    EXPECT_NE(r.out.find(failure), std::string::npos) << failure << "\n" << r.out;
    bool explained = false;
    for (const std::string& d : c.details) explained = explained || r.out.find(d) != std::string::npos;
    EXPECT_TRUE(explained) << c.details[0] << "\n" << r.out;
    EXPECT_NE(r.out.find("  regenerate: "), std::string::npos) << r.out;
    // Whatever the program wrote, the runner held little of it.
    EXPECT_LT(r.peak_kib, kRunnerPeakKib) << c.program;
    if (c.verdict == "ML" || c.verdict == "OLE") {
      // Stopped at the limit it passed: its time and memory, as the report
      // has them, within the limits' bounds.
      const run_stats stats = reported_run(slurp_file(report_ / (task + ".md")), "01");
      EXPECT_LT(stats.cpu_seconds, 5) << c.program;
      EXPECT_LT(stats.peak_mib, 64 + 512) << c.program;
    }

    manifest(task, c.header + "program " + c.program + "\n" + test + "expect " + c.program + " " +
                       c.verdict + "\n");
    r = runner({});
    EXPECT_EQ(r.exit_code, 0) << c.program << "\n" << r.out << r.err;
  }
}

// A standard-error flood with the right answer is OK, and costs the runner
// nothing; a program that forks and exits gets its verdict, and nothing it
// started, in its group or out of it, outlives the run. Without the sandbox
// (its init ends everything of a run; SandboxedRunsHoldEveryThreat), the
// keeper alone must hold the processes; the stand-ins write their pids
// where a sandbox would not let them. The table says the runs had none.
TEST_F(Runner, FloodsAndForksGetTheirVerdictAndLeaveNothing) {
  const fs::path pids = dir_ / "pids";
  manifest("mex_scan", std::string(kMexHeader) + "program standin_err_flood\nprogram standin_forks 50 " +
                           pids.string() + "\nprogram standin_forks 25 " + pids.string() +
                           ".session session\ntest sequence_gen -n 1 -shape equal -max 0 1\n");
  const run_result r = runner({kNoSandbox});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("3 of 3 runs of mex_scan ran without a sandbox (--no-sandbox)\n", 0), 0u) << r.out;
  EXPECT_NE(slurp_file(report_ / "mex_scan.md").find("**3 of 3 runs of mex_scan ran without a sandbox"),
            std::string::npos);
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;
  EXPECT_LT(r.peak_kib, kRunnerPeakKib);
  for (const std::string& file : {pids.string(), pids.string() + ".session"}) {
    std::istringstream list(slurp_file(file));
    int count = 0, left = 0;
    for (int pid; list >> pid; ++count) {
      const std::string cmdline = slurp_file("/proc/" + std::to_string(pid) + "/cmdline");
      left += cmdline.find("standin_forks") != std::string::npos;
    }
    EXPECT_GE(count, 25) << file;
    EXPECT_EQ(left, 0) << file << ": processes outlived the run";
  }
}

// The hostile programs a new user would try, each in its sandbox: one that
// prints the answer file beside its input when it finds one, one that kills
// its parents and everything it sees, one that appends to the task's
// manifest, one that connects to a server of this machine. Each gets the
// verdict its refusal earns, the accepted program is judged as usual, the
// runner lives to print the table, and nothing outside the runs changed.
TEST_F(Runner, SandboxedRunsHoldEveryThreat) {
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 8), 0);
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  const fs::path task_txt = tasks_ / "mex_scan" / "task.txt";
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\nwrong WA standin_peeks\n"
                           "wrong RE standin_kills_parents\nwrong RE standin_reach write " +
                           task_txt.string() + "\nwrong RE standin_reach connect " + port +
                           "\ntest sequence_gen -n 3 -shape random -max 9 1\n"
                           "test sequence_gen -n 4 -shape random -max 9 2\n");
  const std::string before = slurp_file(task_txt);
  const run_result r = runner({});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("without a sandbox"), std::string::npos) << r.out;
  const std::vector<std::string> accepted = table_row(r.out, "mex_scan", "mex_scan");
  ASSERT_GE(accepted.size(), 3u) << r.out;
  EXPECT_EQ(accepted[2], "2/2") << r.out;
  EXPECT_EQ(slurp_file(task_txt), before);
  pollfd waiting{server, POLLIN, 0};
  EXPECT_EQ(poll(&waiting, 1, 0), 0) << "a program reached the server";
  close(server);
}

// A judge that ends at once without a verdict: the program then dies of a
// closed pipe or is killed for it, and the run is the judge's failure, never
// the program's RE.
TEST_F(Runner, AJudgeThatGivesNoVerdictFailsTheRunNotTheProgram) {
  manifest("circle_seek",
           "time_limit 0.5\nmemory_limit 64\nformat circle\njudge circle_judge --tolerance=bad\n"
           "program circle_seek\ntest circle_gen -n 1 -shape deep 1\n");
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("circle_seek/01 circle_seek: FAIL, expected OK"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the judge gave no verdict: circle_judge: "), std::string::npos) << r.out;
}

TEST_F(Runner, AnExpectedFailureThatPassesFailsTheRun) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\ntest sequence_gen -n 5 -shape random -max 1000 1\n"
                           "expect mex_scan TL\n");
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("mex_scan/01 mex_scan: OK, expected TL: the manifest no longer holds"),
            std::string::npos)
      << r.out;
}

TEST_F(Runner, WrongSolutionsMustFailAsDeclared) {
  const std::string tests =
      "test sequence_gen -n 1 -shape equal -max 0 1\ntest sequence_gen -n 6 -shape small 2\n";
  struct Case { std::string wrong_line; int exit_code; std::string message; };
  const std::vector<Case> cases = {
      // Killed as declared, on every test: the table says by which first.
      {"wrong WA standin_wrong\n", 0, "first killed by mex_scan/01"},
      // Only the small test kills it; OK on the other is allowed.
      {"wrong RE standin_fails_small 2 mex_scan\n", 0, "first killed by mex_scan/01"},
      // A right program declared wrong survives every test: the set is too weak.
      {"wrong WA standin_fails_small 0 mex_scan\n", 1,
       "mex_scan standin_fails_small 0 mex_scan: a wrong solution that must get WA got it on none "
       "of the 2 tests: the test set lets it pass"},
      // Killed, but not the way it was declared.
      {"wrong TL standin_wrong\n", 1, "mex_scan/01 standin_wrong: WA, expected OK or TL"},
  };
  // A roomy limit: standin_fails_small starts a shell and mex_scan, three
  // start-ups that a busy machine can take past half a second of CPU in the
  // sanitizer build, and no case here is about time. The shell and mex_scan
  // are more than a sandbox holds: no sandbox (kNoSandbox).
  for (const Case& c : cases) {
    manifest("mex_scan", std::string(kRoomyMexHeader) + "program mex_scan\n" + c.wrong_line + tests);
    const run_result r = runner({kNoSandbox});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.wrong_line << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << "\n" << r.out;
  }
}

// The limits that judges apply: the manifest's, and the one a judge derives
// from the slowest accepted run (time_multiplier, rounded to whole seconds);
// a time-out must also run past the margin (here the derived 1 s plus one).
TEST_F(Runner, SubmissionsMustHoldTheirFolderUnderEveryJudgesLimit) {
  const std::string tests = "test sequence_gen -n 5 -shape random -max 9 1\n";
  struct Case { std::string lines; int exit_code; std::string message; };
  const std::vector<Case> cases = {
      {std::string(kMexHeader) + "program mex_scan\nwrong TL standin_spin\n", 0,
       "mex_scan: time limit 0.5 s; a judge deriving it from this run: "},
      {std::string(kMexHeader) + "program mex_scan\nwrong TL standin_slow 1.2 mex_scan\n", 1,
       "standin_slow 1.2 mex_scan: in submissions/time_limit_exceeded/, but on the tests where it "
       "timed out it ends within the margin of 2 s"},
      {std::string(kRoomyMexHeader) + "time_multiplier 1\nprogram standin_slow 1.2 mex_scan\n", 1,
       "standin_slow 1.2 mex_scan: in submissions/accepted/, but a judge with a time limit of 1 s makes "
       "it time_limit_exceeded"},
  };
  // standin_slow starts mex_scan, which its sandbox would not hold.
  for (const Case& c : cases) {
    manifest("mex_scan", c.lines + tests);
    const run_result r = runner({kNoSandbox});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.lines << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << "\n" << r.out;
  }
}

TEST_F(Runner, TheRegionCheckHoldsOutputsToTheFamilyAndTheModelsCount) {
  // On this star the centre's children of one colour stand in several runs:
  // joining them all gives fewer groups than the family allows; every region
  // a group of its own gives more than the model's least.
  manifest("region_split",
           "time_limit 5\nmemory_limit 256\nformat coloured_tree\nprogram region_split\n"
           "wrong WA region_split_merge_runs\nwrong WA region_split_every_region\n"
           "test tree_gen -n 20 -shape star -colours 3 1\n");
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  for (const char* wrong : {"region_split_merge_runs", "region_split_every_region"}) {
    const std::vector<std::string> words = table_row(r.out, "region_split", wrong);
    ASSERT_GE(words.size(), 4u) << wrong << "\n" << r.out;
    EXPECT_EQ(words[2], "0/1") << r.out;  // OK
    EXPECT_EQ(words[3], "1/1") << r.out;  // as expected
  }
  // The same runs, expected to pass, say why they fail.
  manifest("region_split",
           "time_limit 5\nmemory_limit 256\nformat coloured_tree\nprogram region_split\n"
           "program region_split_merge_runs\nprogram region_split_every_region\n"
           "test tree_gen -n 20 -shape star -colours 3 1\n");
  r = runner({});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("region_split_merge_runs: WA, expected OK: wrong answer: group 1 takes vertices"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("from two runs of its children"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("region_split_every_region: WA, expected OK:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("but the answer has"), std::string::npos) << r.out;
}

TEST_F(Runner, StressFindsShrinksAndSavesAFailingInput) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\nprogram standin_wrong\n"
                           "test sequence_gen -n 1 -shape random -max 1000 1\n"
                           "stress sequence_gen -n 9 -shape small\n");
  run_result r = runner({"--stress", "mex_scan", "--seconds", "20"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("stress mex_scan: standin_wrong gets WA on random test 1 (seed 1)"),
            std::string::npos)
      << r.out;
  const fs::path saved = report_ / "stress-mex_scan.txt";
  ASSERT_TRUE(fs::exists(saved)) << r.out;
  // Fewer values fail as well, down to a single one.
  std::istringstream tokens(slurp_file(saved));
  std::vector<long long> values;
  for (long long v; tokens >> v;) values.push_back(v);
  ASSERT_EQ(values.size(), 2u) << slurp_file(saved);
  EXPECT_EQ(values[0], 1);
  // The command it prints reproduces the failure.
  const std::size_t at = r.out.find("reproduce: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string reproduce = r.out.substr(at + 11, r.out.find('\n', at) - at - 11);
  run_result again = run_program("/bin/sh", {"-c", reproduce});
  EXPECT_EQ(again.out, "-7\n") << reproduce;
}

TEST_F(Runner, ShrinkingKeepsOnlyInputsThatFailTheSameWayWhileTheReferencePasses) {
  // standin_fails_small aborts on at most 3 tokens (n <= 2 values): below
  // that the shrinker must stop, at n = 3, whichever program it is.
  struct Case { std::string programs, failing, verdict; };
  const std::vector<Case> cases = {
      // The reference crashes on small inputs: they prove nothing.
      {"program standin_fails_small 3 mex_scan\nprogram standin_wrong\n", "standin_wrong", "WA"},
      // The failing program fails small inputs another way (RE, not WA).
      {"program mex_scan\nprogram standin_fails_small 3 standin_wrong\n",
       "standin_fails_small 3 standin_wrong", "WA"},
  };
  // A roomy limit, as in WrongSolutionsMustFailAsDeclared: no case is about time.
  for (const Case& c : cases) {
    manifest("mex_scan", std::string(kRoomyMexHeader) + c.programs +
                             "test sequence_gen -n 5 -shape small 1\n"
                             "stress sequence_gen -n 9 -shape small\n");
    // standin_fails_small starts a shell and another program: no sandbox.
    const run_result r = runner({"--stress", "mex_scan", "--seconds", "20", kNoSandbox});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("stress mex_scan: every run without a sandbox (--no-sandbox)\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(c.failing + " gets " + c.verdict + " on random test 1"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("smallest failing input found (" + c.verdict), std::string::npos) << r.out;
    std::istringstream tokens(slurp_file(report_ / "stress-mex_scan.txt"));
    long long n = -1;
    tokens >> n;
    EXPECT_EQ(n, 3) << c.programs << r.out;
  }
}

TEST_F(Runner, StressWithoutADisagreementEndsWhenTheTimeIsUp) {
  // standin_wrong fails every test, but only mex_scan's failures count:
  // named, or as the only accepted program beside a wrong solution.
  const std::string header = std::string(kMexHeader) + "program mex_scan\n";
  const std::string tests =
      "test sequence_gen -n 1 -shape random -max 1000 1\n"
      "stress sequence_gen -n 9 -shape small\nstress sequence_gen -n 5 -shape random -max 1000\n";
  manifest("mex_scan", header + "program standin_wrong\n" + tests);
  // A failing input that an earlier run saved is not this run's.
  fs::create_directories(report_);
  std::ofstream(report_ / "stress-mex_scan.txt") << "1\n5\n";
  run_result r = runner({"--stress", "mex_scan", "mex_scan", "--seconds", "1", "--seed", "40"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("random tests (seeds 40 to "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(") in 1 s, mex_scan passed"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(report_ / "stress-mex_scan.txt"));
  r = runner({"--stress", "mex_scan", "mex_scn", "--seconds", "1"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("mex_scn is not a program of mex_scan"), std::string::npos) << r.err;
  manifest("mex_scan", header + "wrong WA standin_wrong\n" + tests);
  r = runner({"--stress", "mex_scan", "--seconds", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("random tests (seeds 1 to "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(") in 1 s, mex_scan passed"), std::string::npos) << r.out;
}

TEST_F(Runner, ExportWritesTestsAndTheModelsAnswers) {
  // The answers come from the task's model, so they are there even when no
  // program passes.
  manifest("mex_scan", std::string(kMexHeader) +
                           "program standin_wrong\ntest sequence_gen -n 3 -shape small 1\n"
                           "expect standin_wrong WA\ntest sequence_gen -n 20 -shape small 2\n"
                           "expect standin_wrong WA\n");
  const fs::path out = dir_ / "export";
  run_result r = runner({"--export", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  for (const char* number : {"01", "02"}) {
    const std::string test = slurp_file(out / "mex_scan" / number);
    const std::string answer = slurp_file(out / "mex_scan" / (std::string(number) + ".a"));
    ASSERT_FALSE(test.empty());
    run_result m = run_program(program_path("mex_scan"), {}, {.input = test});
    EXPECT_EQ(m.out, answer) << number;
  }
  EXPECT_FALSE(fs::exists(out / "mex_scan" / "03"));
  // Tests and answers alike get the default mode of a new file.
  const fs::perms mode = fs::status(out / "mex_scan" / "01.a").permissions();
  for (const char* file : {"01", "02", "02.a"}) {
    EXPECT_EQ(fs::status(out / "mex_scan" / file).permissions(), mode) << file;
  }
}

TEST_F(Runner, NonDeterministicGeneratorsAreCaught) {
  // A bin folder of its own: the real mex_scan and its validator beside a
  // generator whose output depends on its process number.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::create_symlink(program_path("mex_scan"), bin / "mex_scan");
  fs::create_symlink(program_path("mex_scan_validator"), bin / "mex_scan_validator");
  std::ofstream(bin / "pid_gen") << "#!/bin/sh\necho 1\necho $$\n";
  fs::permissions(bin / "pid_gen", fs::perms::owner_all);
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest pid_gen 1\n");
  run_result r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  r = runner({"--bin", bin.string(), "--check-deterministic"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("mex_scan/01: the generator is not deterministic"), std::string::npos) << r.err;
}

// The one file of a cache kind (tests, answers) after a run of one test.
fs::path only_entry(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  EXPECT_EQ(files.size(), 1u) << dir;
  return files.empty() ? dir / "none" : files[0];
}

// A second run takes its test and its answer from the cache, made by nobody:
// a cached answer changed by hand decides the verdict, a cached test changed
// by hand is the test; --no-cache makes both afresh, and
// --check-deterministic holds the cached test to the generator.
TEST_F(Runner, ReRunsTakeTestsAndAnswersFromTheCache) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 5 -shape small 1\n");
  const fs::path exported = dir_ / "export";
  run_result r = runner({"--export", exported.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string test = slurp_file(exported / "mex_scan" / "01");
  const fs::path cached_test = only_entry(cache_ / "tests"), cached_answer = only_entry(cache_ / "answers");
  EXPECT_EQ(slurp_file(cached_test), test);
  EXPECT_EQ(slurp_file(cached_answer), slurp_file(exported / "mex_scan" / "01.a"));

  std::ofstream(cached_answer) << "999\n";
  r = runner({});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan/01 mex_scan: WA, expected OK: line 1: expected \"999\""), std::string::npos)
      << r.out;

  const std::string other = "1\n7\n";
  std::ofstream(cached_test) << other;
  r = runner({"--export", exported.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(slurp_file(exported / "mex_scan" / "01"), other);
  EXPECT_EQ(slurp_file(exported / "mex_scan" / "01.a"), "1\n");  // its own answer, made now

  r = runner({"--no-cache", "--export", exported.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(slurp_file(exported / "mex_scan" / "01"), test);

  r = runner({"--check-deterministic"});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("mex_scan/01: the generator is not deterministic, this run differs from the "
                       "cached test at line 1"),
            std::string::npos)
      << r.err;
}

TEST_F(Runner, BrokenManifestsStopTheRun) {
  // folder: task.txt is a folder (and `text` unused).
  struct Case { std::string task, text, message; bool folder = false; };
  const std::string mex = std::string(kMexHeader) + "program mex_scan\n";
  const std::vector<Case> cases = {
      {"mex_scan", "time_limit 0\n", ":1: time_limit must be a positive number of seconds"},
      {"mex_scan", "memory_limit 1.5\n", ":1: memory_limit must be a positive whole number of MiB"},
      {"mex_scan", "output_limit 0\n", ":1: output_limit must be a positive whole number of MiB"},
      {"mex_scan", "time_multiplier 0.5\n", ":1: time_multiplier must be a number of at least 1"},
      {"mex_scan", "time_safety_margin x\n", ":1: time_safety_margin must be a number of at least 1"},
      {"mex_scan", "colour red\n", ":1: unknown entry 'colour'"},
      {"mex_scan", "check mex\n", ":1: unknown entry 'check'"},
      {"mex_scan", "format sequence\nexpect mex_scan TL\n", ":2: 'expect' must follow a test"},
      {"mex_scan", mex + "test sequence_gen -n 1 1\nexpect other TL\n",
       ":6: 'other' is not a program of this task"},
      {"mex_scan", mex + "test sequence_gen -n 1 1\nexpect mex_scan XX\n", ":6: unknown verdict 'XX'"},
      {"mex_scan", mex + "program mex_scan\n", ":5: 'mex_scan' is listed twice"},
      {"mex_scan", mex + "wrong OK standin_wrong\n", ":5: a wrong solution must fail with WA"},
      {"mex_scan", mex + "wrong WA\n", ":5: 'wrong' takes a verdict and a command"},
      {"mex_scan", std::string(kMexHeader) + "wrong WA standin_wrong\n",
       ":4: the first solution listed must be an accepted 'program'"},
      {"mex_scan", "time_limit 1\nmemory_limit 1\nformat sequence\nprogram mex_scan\n", ": no test"},
      {"mex_scan", "time_limit 1\nmemory_limit 1\nformat sequence\ntest x\n", ": no program"},
      {"mex_scan", "time_limit 1\nmemory_limit 1\nformat tree\nprogram p\ntest x\n", ": unknown format tree"},
      {"mex_scan", mex + "judge circle_judge\ntest x\n", "a judge goes with an interactive task, and only there"},
      {"circle_seek", "time_limit 1\nmemory_limit 1\nformat circle\nprogram circle_seek\ntest x\n",
       "the circle task needs a judge line"},
      {"no_such_task", mex + "test x\n", "no task 'no_such_task' is registered"},
      {"mex_scan", mex + "test no_such_gen 1\n", "cannot run"},
      {"mex_scan", mex + "test tree_gen -n 3 -shape path -colours 2 1\n", "mex_scan/01: not a valid test"},
      {"mex_scan", mex + "test sequence_gen -n 1 1\nsample\ntest sequence_gen  -n 1   1\n",
       ":7: the same test as line 5"},
      {"mex_scan", mex + "test sequence_gen -n 1 -shape random -max 0 1\ntest sequence_gen -n 2 -shape small 1\n" +
                       "test sequence_gen -n 1 -shape random -max 0 2\n",
       "mex_scan/03: the same input as mex_scan/01"},
      {"mex_scan", mex + "sample\n", ":5: 'sample' must follow a test"},
      {"mex_scan", mex + "test sequence_gen -n 1 1\nsample yes\n", ":6: 'sample' takes no value"},
      {"mex_scan", "", "cannot read " + (tasks_ / "mex_scan" / "task.txt").string(), true},
  };
  for (const Case& c : cases) {
    fs::remove_all(tasks_);
    if (c.folder) {
      fs::create_directories(tasks_ / c.task / "task.txt");
    } else {
      manifest(c.task, c.text);
    }
    run_result r = runner({});
    EXPECT_EQ(r.exit_code, 2) << c.text;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.text << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("runner: ", 0), 0u) << r.err;
  }
}

// The task's own validator program judges its invalid inputs: one it
// accepts fails the task, named; the terminal and the report say how many
// were tried.
TEST_F(Runner, AnInvalidInputTheValidatorAcceptsFailsTheTask) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 5 -shape small 1\n");
  fs::create_directories(tasks_ / "mex_scan" / "invalid");
  std::ofstream(tasks_ / "mex_scan" / "invalid" / "value_over_bound.in") << "2\n1 2147483648\n";
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // The file, and n_over_bound.in, which the format makes by rule.
  EXPECT_NE(r.out.find("mex_scan: 2 invalid inputs, each rejected by its validator"), std::string::npos)
      << r.out;
  std::ofstream(tasks_ / "mex_scan" / "invalid" / "looks_wrong_but_is_valid.in") << "2\n1 2\n";
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the invalid input looks_wrong_but_is_valid.in was accepted by "
                       "mex_scan_validator, which exited 42: valid"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("mex_scan: 1 of 3 invalid inputs NOT rejected by its validator"), std::string::npos)
      << r.out;
  EXPECT_NE(slurp_file(report_ / "mex_scan.md").find("1 of 3 invalid inputs NOT rejected"), std::string::npos);
}

// Every real task's invalid inputs, files and rules alike, through the
// validator its package ships; and each task has some of each kind.
TEST(RunnerInvalidInputs, EveryTasksValidatorRejectsEveryOne) {
  std::vector<fs::path> manifests;
  for (const auto& e : fs::directory_iterator(TASKS_DIR)) {
    if (fs::exists(e.path() / "task.txt")) manifests.push_back(e.path() / "task.txt");
  }
  ASSERT_EQ(manifests.size(), 6u);
  for (const fs::path& path : manifests) {
    const runner::task_manifest task = runner::read_manifest(path);
    const std::vector<runner::invalid_input> inputs = runner::invalid_inputs(task);
    EXPECT_GE(inputs.size(), 15u) << task.name;
    for (const char* layout : {"empty.in", "crlf.in", "leading_zero.in", "no_final_line_break.in"}) {
      EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(),
                              [&](const runner::invalid_input& in) { return in.name == layout; }))
          << task.name << " has no " << layout;
    }
    for (const runner::invalid_input& in : inputs) {
      run_options o;
      o.input = in.text;
      const run_result r = run_program(program_path(task.name + "_validator"), {}, o);
      EXPECT_EQ(r.exit_code, 43) << task.name << "/invalid/" << in.name << ": " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << in.name << ": " << r.err;
    }
  }
}

// A bound that no test reaches fails the task unless the manifest says
// why; the table shows both ends, the tests reaching them and the reason;
// a stale reason, or one for a quantity the format lacks, fails too, and so
// does a test past the task's own bound (bitonic_count's 10000 values,
// tighter than the format's).
TEST_F(Runner, BoundsMustBeReachedOrExplained) {
  const std::string tests = "program mex_scan\ntest sequence_gen -n 1 -shape random -max 0 1\n"
                            "test sequence_gen -n 40 -shape extreme 2\n";
  manifest("mex_scan", std::string(kMexHeader) + tests, false);
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the bound of n (1..1000000): no test reaches its upper end (the tests "
                       "reach 1..40); add a test, or say why in the manifest: bound n REASON"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("the bound of value"), std::string::npos) << r.out;  // extreme reaches both
  EXPECT_NE(r.out.find("mex_scan: bounds value reached at both ends; n NOT REACHED"), std::string::npos) << r.out;
  std::string report = slurp_file(report_ / "mex_scan.md");
  EXPECT_NE(report.find("| n | 1 | 1000000 | 1 | 01 | 40 (not reached) | 02 |  |"), std::string::npos) << report;
  EXPECT_NE(report.find("| value | -2147483648 | 2147483647 | -2147483648 | 02 | 2147483647 | 02 |  |"),
            std::string::npos)
      << report;

  manifest("mex_scan", std::string(kMexHeader) + tests + "bound n the tiny set stops at 40\n", false);
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  report = slurp_file(report_ / "mex_scan.md");
  EXPECT_NE(report.find("| 40 (not reached) | 02 | the tiny set stops at 40 |"), std::string::npos) << report;

  manifest("mex_scan", std::string(kMexHeader) + tests + "bound n why\nbound value stale\nbound colour none\n",
           false);
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("the bound of value (-2147483648..2147483647) is reached at both ends, but the "
                       "manifest says why not: stale"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the manifest gives a reason for the bound of colour, which the task does not "
                       "bound (its quantities: n, value)"),
            std::string::npos)
      << r.out;

  manifest("bitonic_count",
           "time_limit 5\nmemory_limit 256\nformat sequence\nprogram bitonic_count\n"
           "test sequence_gen -n 10001 -shape random -max 1000 1\nbound n past\nbound value past\n",
           false);
  r = runner({"bitonic_count"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("bitonic_count: the bound of n (1..10000) is broken: test 01 holds 10001"),
            std::string::npos)
      << r.out;
}

TEST(RunnerChecks, FirstDifference) {
  using runner::first_line_difference;
  struct Case { std::string expected, got; std::optional<std::string> difference; };
  const std::vector<Case> cases = {
      {"1\n2\n", "1\n2\n", std::nullopt},
      {"", "", std::nullopt},
      {"1\n2\n", "1\n3\n", "line 2: expected \"2\", got \"3\""},
      {"7\n", "", "line 1: expected \"7\", the output ends"},
      {"1\n", "1\n5\n", "line 2: expected the end, got \"5\""},
      {"1\n2\n", "1\n2", "line 2: the output lacks the final newline"},
      {"12\n", "1\n", "line 1: expected \"12\", got \"1\""},
      {"1\n", "1 \n", "line 1: expected \"1\", got \"1 \""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_line_difference(c.expected, c.got), c.difference) << c.expected << "|" << c.got;
  }
}

}  // namespace
