// The problem-set runner end to end, on tiny test sets written here (in
// task folders named after the registered tasks, whose checks they use):
// the real programs pass; every verdict comes out on purpose from a faulty
// stand-in program (tests/standins/), and the manifest's expectations are
// enforced both ways, for accepted programs and wrong solutions; bounds and
// input classes must be reached or explained, and a planted fault that only
// one class shows passes a test set without that class; stress finds,
// shrinks and saves a failing input, shrinks only to inputs on which the
// reference passes and the program fails the same way, and the real stress
// lines draw every class; export
// writes the tests and the models' answers; non-deterministic generators
// and broken manifests stop the run. Also the line diff of the checks as a
// unit.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "task/bounds_table.h"
#include "task/check.h"
#include "verify/invalid_inputs.h"
#include "task/manifest.h"
#include "task/nearest.h"
#include "process.h"
#include "support/listener.h"
#include "task/test_formats.h"
#include "verify/usable_cpus.h"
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

// What the task's validator (<task>_validator in `bin`, by default the
// build's bin folder) reports of the test that `generator` writes, as the
// runner reads it: nullopt for a test the generator or the validator
// refuses, or a task without a validator.
std::optional<runner::validator_report> test_report(const runner::task_manifest& m,
                                                    const std::vector<std::string>& generator,
                                                    const fs::path& bin = {}) {
  const std::string validator =
      bin.empty() ? program_path(m.name + "_validator") : (bin / (m.name + "_validator")).string();
  if (!fs::exists(program_path(generator[0])) || !fs::exists(validator)) return std::nullopt;
  const run_result made = run_program(program_path(generator[0]), {generator.begin() + 1, generator.end()});
  if (made.exit_code != 0) return std::nullopt;
  const proc::temp_dir dir("runner_test_report");
  const fs::path file = dir.path / "report";
  if (run_program(validator, {"--report", file.string()}, {.input = made.out}).exit_code != 42) return std::nullopt;
  return runner::read_validator_report(slurp_file(file));
}

// The reports of the tests of the manifest at `path` that its validator
// accepts; none when the manifest is one the runner refuses (those tests
// are about the refusal).
std::vector<runner::validator_report> test_reports(const fs::path& path, const fs::path& bin = {}) {
  runner::task_manifest m;
  try {
    m = runner::read_manifest(path);
  } catch (const std::exception&) {
    return {};
  }
  std::vector<runner::validator_report> reports;
  for (const runner::test_line& t : m.tests) {
    if (std::optional<runner::validator_report> r = test_report(m, t.command, bin)) reports.push_back(std::move(*r));
  }
  return reports;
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

  // A task's manifest. Its last test is a sample unless it names one (every
  // manifest has one). The tiny test sets here choose no time limit, so the
  // manifest gets a reason for that unless it has timing lines; they reach
  // few bounds and cover few classes, so unless `bounds` is false it gets a
  // reason for each of its format's bounds and for each class that none of
  // its tests is in.
  void manifest(const std::string& name, const std::string& text, bool bounds = true) {
    fs::create_directories(tasks_ / name);
    const fs::path path = tasks_ / name / "task.txt";
    std::ofstream out(path);
    out << text;
    const auto has_line = [&](const std::string& start) {
      return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
    };
    if (has_line("test ") && !has_line("sample")) out << "\nsample\n";
    if (window_reason_ && text.find("timing ") == std::string::npos &&
        text.find("no_time_window") == std::string::npos) {
      out << "\nno_time_window a tiny set\n";
    }
    out.flush();
    if (!bounds) return;
    const std::vector<runner::validator_report> reports = test_reports(path, bin_);
    if (reports.empty()) return;
    out << "\n";
    for (const runner::task_quantity& q : reports[0].quantities) out << "bound " << q.name << " a tiny set\n";
    for (const std::string& c : classes_without_test(path)) out << "class " << c << " a tiny set\n";
  }

  // The classes of the task at `path` that none of its tests is in, as its
  // validator reports them.
  std::vector<std::string> classes_without_test(const fs::path& path) const {
    const std::vector<runner::validator_report> reports = test_reports(path, bin_);
    std::vector<std::string> missing;
    for (std::size_t k = 0; !reports.empty() && k < reports[0].classes.size(); ++k) {
      if (std::none_of(reports.begin(), reports.end(), [&](const auto& r) { return r.in_class.at(k); })) {
        missing.push_back(reports[0].classes[k].name);
      }
    }
    return missing;
  }

  // A task folder the build does not know (a copy of a task under another
  // name, so that it gets the default check) validated by the validator of
  // the build's task `of`: from now on the runner runs on a bin folder of
  // this test's own, the build's programs beside that alias.
  void validated_as(const std::string& task, const std::string& of) {
    if (bin_.empty()) {
      bin_ = dir_ / "bin";
      fs::create_directories(bin_);
      for (const auto& e : fs::directory_iterator(fs::path(program_path("runner")).parent_path())) {
        fs::create_symlink(e.path(), bin_ / e.path().filename());
      }
    }
    fs::create_symlink(program_path(of + "_validator"), bin_ / (task + "_validator"));
  }

  run_result runner(std::vector<std::string> args) {
    // --no-build: the tests share one build folder, which its own tests
    // build (tests/build_step_test.cpp).
    std::vector<std::string> all = {"--tasks", tasks_.string(), "--report", report_.string(),
                                    "--cache", cache_.string(), "--jobs", "2", "--no-build"};
    if (!bin_.empty() && std::find(args.begin(), args.end(), "--bin") == args.end()) {
      all.insert(all.end(), {"--bin", bin_.string()});
    }
    all.insert(all.end(), args.begin(), args.end());
    return run_program(program_path("runner"), all);
  }

  fs::path bin_;  // the bin folder of validated_as, or empty: the build's
  bool window_reason_ = true;  // false: manifest() leaves a manifest's window to its own lines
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
  EXPECT_NE(summary.find("This run: root_report, 2 runs at once."), std::string::npos) << summary;
  EXPECT_EQ(summary.find("| mex_scan |"), std::string::npos) << summary;
  // The earlier run's date, as mex_scan's record keeps it.
  const std::string record = slurp_file(report_ / "mex_scan.data");
  const std::size_t task_line = record.find("\ntask\tmex_scan\t");
  ASSERT_NE(task_line, std::string::npos) << record;
  const std::size_t from = task_line + std::string("\ntask\tmex_scan\t").size();
  const std::string made = record.substr(from, record.find('\t', from) - from);
  EXPECT_NE(made.find(" UTC"), std::string::npos) << record;
  EXPECT_NE(summary.find("- [mex_scan](mex_scan.md), from an earlier run of " + made + "\n"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("- [root_report](root_report.md)\n"), std::string::npos) << summary;
  // The HTML overview keeps the earlier task's rows, with that date and its page.
  EXPECT_TRUE(fs::exists(report_ / "mex_scan.html"));
  const std::string index = slurp_file(report_ / "index.html");
  const std::size_t mex_row = index.find("<tr data-task=\"mex_scan\" data-program=\"mex_scan\"");
  ASSERT_NE(mex_row, std::string::npos) << index;
  const std::string row = index.substr(mex_row, index.find("</tr>", mex_row) - mex_row);
  EXPECT_NE(row.find("<a href=\"mex_scan.html\">"), std::string::npos) << row;
  EXPECT_NE(row.find(made + ", earlier run"), std::string::npos) << row;
  EXPECT_NE(row.find("OK 2"), std::string::npos) << row;
  EXPECT_NE(index.find("<tr data-task=\"root_report\" data-program=\"root_report\""), std::string::npos) << index;
}

// The set's order is the manifests' labels, not the folders' names; two
// tasks may not share one.
TEST_F(Runner, TheManifestsLabelsOrderTheSet) {
  const std::string root = "time_limit 2\nmemory_limit 256\nformat children_list\n"
                           "program root_report\ntest pathtree_maker -n 5 1\n";
  manifest("mex_scan", "label B\n" + std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 10 -shape small 1\n");
  manifest("root_report", "label A\n" + root);
  run_result r = runner({});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  ASSERT_NE(r.out.find("\nmex_scan "), std::string::npos) << r.out;
  EXPECT_LT(r.out.find("\nroot_report "), r.out.find("\nmex_scan ")) << r.out;
  manifest("root_report", "label B\n" + root);
  r = runner({});
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_NE(r.err.find(": label B is mex_scan's too"), std::string::npos) << r.err;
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
                               "--format F", "--stress TASK", "--seed N", "--new TASK", "--input-format F",
                               "--interactive", "-h, --help"}) {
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
      {{"--package", (dir_ / "p").string(), "--format", "2023-07"},
       "runner: unknown package format '2023-07'; did you mean 2025-09? (the package formats are legacy, 2025-09)"},
      {{"--package", (dir_ / "p").string(), "--license", "cc-by"},
       "runner: unknown licence 'cc-by'; did you mean cc by? (the licences are unknown, public domain, cc0, "},
      {{"--quik"}, "runner: unknown option --quik; did you mean --quick? (runner --help tells the options)"},
      {{"--format", "legacy"}, "--format goes with --package"},
      {{"--seed", "5"}, "runner: --seed goes with --stress (runner --help tells the options)"},
      {{"-j", "0"}, "--jobs needs a positive whole number"},
      {{"-jx"}, "--jobs needs a positive whole number"},
      // Options in the one-word form, and the syntax's own errors.
      {{"--stress=mex_scan", "--seed=0"}, "--seed needs a positive whole number"},
      {{"--jobs=", "mex_scan"}, "--jobs needs a positive whole number"},
      {{"--stress"}, "runner: --stress needs a value (runner --help tells the options)"},
      {{"--no-cache=1"},
       "runner: unknown option --no-cache=1; did you mean --no-cache? (runner --help tells the options)"},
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

// A program's name where a task's belongs names the program's task and the
// command that runs it alone, for a run and for --stress alike.
TEST_F(Runner, AProgramNamedAsATaskNamesItsTask) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\nprogram standin_wrong\ntest sequence_gen -n 1 -shape small 1\n"
                           "expect standin_wrong WA\n");
  struct Case { std::vector<std::string> args; std::string message; };
  const std::vector<Case> cases = {
      {{"standin_wrong"},
       "runner: standin_wrong is a program of mex_scan; to run it alone: runner mex_scan --program "
       "standin_wrong\n"},
      {{"--stress", "standin_wrong"},
       "runner: standin_wrong is a program of mex_scan; to stress it: runner --stress mex_scan "
       "standin_wrong\n"},
  };
  for (const Case& c : cases) {
    const run_result r = runner(c.args);
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
}

// Runs at once, as summary.md says them: by default the CPUs the runner
// may use, which taskset narrows (the runner's own -j forms aside); the
// parsing of a control group's quota is tests/usable_cpus_test.cpp's.
TEST_F(Runner, JobsDefaultToTheCpusTheRunnerMayUse) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 1 -shape small 1\n");
  const std::vector<std::string> common = {program_path("runner"), "--tasks", tasks_.string(), "--report",
                                           report_.string(), "--cache", cache_.string(), "--no-build"};
  auto jobs_said = [&](const run_result& r) {
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string summary = slurp_file(report_ / "summary.md");
    const std::size_t at = summary.find("This run: mex_scan, ");
    return at == std::string::npos ? summary : summary.substr(at + 20, summary.find('.', at) - at - 20);
  };
  cpu_set_t mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &mine)) cpus.push_back(c);
  }
  ASSERT_FALSE(cpus.empty());
  const std::string taskset = "/usr/bin/taskset";
  ASSERT_TRUE(fs::exists(taskset)) << "util-linux's taskset is missing";
  std::vector<std::string> one = {"-c", std::to_string(cpus[0])};
  one.insert(one.end(), common.begin(), common.end());
  EXPECT_EQ(jobs_said(run_program(taskset, one)), "1 run at once");
  // Two CPUs where this test may use two (a quota of fewer would hold).
  if (cpus.size() >= 2 && runner::usable_cpus() >= 2) {
    std::vector<std::string> two = {"-c", std::to_string(cpus[0]) + "," + std::to_string(cpus[1])};
    two.insert(two.end(), common.begin(), common.end());
    EXPECT_EQ(jobs_said(run_program(taskset, two)), "2 runs at once");
  }
  for (const std::vector<std::string>& jobs :
       std::vector<std::vector<std::string>>{{"-j", "3"}, {"-j3"}, {"-j=3"}, {"--jobs", "3"}}) {
    EXPECT_EQ(jobs_said(runner(jobs)), "3 runs at once") << jobs[0];
  }
}

// A cache folder that cannot be made (a path under a regular file, which
// stops root too) is said once, naming it and why, and the run goes on
// with the verdicts it gets without a cache.
TEST_F(Runner, AnUnwritableCacheIsSaidOnceAndTheRunGoesOn) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\nprogram standin_wrong\n"
                           "test sequence_gen -n 1 -shape small 1\nexpect standin_wrong WA\n"
                           "test sequence_gen -n 30 -shape small 2\nexpect standin_wrong WA\n"
                           "test sequence_gen -n 60 -shape small 3\nexpect standin_wrong WA\n");
  const fs::path file = dir_ / "a_file";
  std::ofstream(file) << "x";
  const fs::path cache = file / "cache";
  const run_result without = runner({"--no-cache"});
  ASSERT_EQ(without.exit_code, 0) << without.out << without.err;
  const run_result r = runner({"--cache", cache.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string message = "runner: cannot write the cache in " + cache.string() +
                              ": Not a directory; running without a cache\n";
  const std::size_t at = r.err.find(message);
  EXPECT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(message, at + 1), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("cache", at + message.size()), std::string::npos) << r.err;
  for (const char* program : {"mex_scan", "standin_wrong"}) {
    const std::vector<std::string> got = table_row(r.out, "mex_scan", program);
    const std::vector<std::string> want = table_row(without.out, "mex_scan", program);
    ASSERT_GE(got.size(), 4u) << r.out;
    ASSERT_GE(want.size(), 4u) << without.out;
    EXPECT_EQ(got[2] + " " + got[3], want[2] + " " + want[3]) << program;
  }
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;
  EXPECT_EQ(fs::file_size(file), 1u);
}

TEST_F(Runner, EveryVerdictOnPurposeAndExpectationsHoldBothWays) {
  // A spinner is stopped by its CPU limit, or by the wall clock first when
  // the machine is busy: TL either way, so either reason may be given. Each
  // reason names the limit it was judged against.
  struct Case { std::string program, header, verdict; std::vector<std::string> details; };
  const std::vector<Case> cases = {
      {"standin_wrong", kMexHeader, "WA", {"line 1: expected \"0\", got \"-7\""}},
      {"standin_crash", kMexHeader, "RE", {"killed by signal 6 (ABRT)"}},
      {"standin_exit", kMexHeader, "RE", {"exit status 3"}},
      {"standin_sleep", kMexHeader, "TL", {"s of real time, limit 2 s\n"}},
      {"standin_spin", kMexHeader, "TL", {"s of CPU, limit 0.5 s\n", "s of real time, limit 2 s\n"}},
      // Stopped by the watchdog as it passes 64 MiB; on a machine so busy
      // that the watchdog does not look in time, refused at the ceiling.
      {"standin_hog", kRoomyMexHeader, "ML",
       {"stopped past the memory limit of 64 MiB", "at the peak, limit 64 MiB\n"}},
      {"standin_flood", std::string(kMexHeader) + "output_limit 1\n", "OLE",
       {"stopped past the output limit of 1 MiB"}},
      {"standin_closes_stdout", kMexHeader, "TL", {"s of CPU, limit 0.5 s\n", "s of real time, limit 2 s\n"}},
      {"standin_flood", kSinkHeader, "OLE", {"stopped past the output limit of 1 MiB"}},
      {"standin_silent_asker", kCircleHeader, "TL", {"s of real time, limit 2 s\n"}},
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
  // Fifty forks under the sanitizers took 0.53 s of CPU on a busy machine:
  // a limit far above that, as the test is about what is left, not time.
  manifest("mex_scan", std::string(kRoomyMexHeader) + "program standin_err_flood\nprogram standin_forks 50 " +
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
      // A fork keeps its parent's command line, which names this run's
      // file: a pid reused by another suite's stand-in does not count.
      const std::string cmdline = slurp_file("/proc/" + std::to_string(pid) + "/cmdline");
      left += cmdline.find(file) != std::string::npos;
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
  const listener server;
  const std::string port = std::to_string(server.port);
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
  EXPECT_FALSE(server.reached()) << "a program reached the server";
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

// The limits that judges apply: the manifest's, and the margin a time-out
// must run past (without a recorded window, the limit plus the second a
// deriving judge adds); and the recorded window holds the manifest's limit.
TEST_F(Runner, SubmissionsMustHoldTheirFolderUnderTheJudgesLimits) {
  const std::string tests = "test sequence_gen -n 5 -shape random -max 9 1\n";
  const std::string figures = "timed_on a test\ntiming mex_scan 0.001 0 sequence_gen -n 5 -shape random -max 9 1\n"
                              "timing standin_spin 6 0 sequence_gen -n 5 -shape random -max 9 1\n";
  struct Case { std::string lines; int exit_code; std::string message; };
  const std::vector<Case> cases = {
      {std::string(kMexHeader) + "program mex_scan\nwrong TL standin_spin\n", 0,
       "mex_scan: time limit 0.5 s, no window recorded: a tiny set; time-outs must run past 1.5 s"},
      {std::string(kMexHeader) + "program mex_scan\nwrong TL standin_slow 0.6 mex_scan\n", 1,
       "standin_slow 0.6 mex_scan: in submissions/time_limit_exceeded/, but on the tests where it "
       "timed out it ends within the margin of 1.5 s"},
      // The spinner still ran at 6 s: 6 / 1.5 / 1.25 = 3.2 s is the most that fits.
      {std::string(kRoomyMexHeader) + "program mex_scan\nwrong TL standin_spin\n" + figures, 1,
       "mex_scan: time limit 5 s is outside the window's room: mex_scan: time limit 5 s, window 0.002 s"},
  };
  // standin_slow starts mex_scan, which its sandbox would not hold.
  for (const Case& c : cases) {
    manifest("mex_scan", c.lines + tests);
    const run_result r = runner({kNoSandbox});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.lines << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << "\n" << r.out;
  }
}

// The jury's procedure end to end: the judge builds timed alone, their
// figures recorded in the manifest in place of the earlier ones, and the
// main job holding the limit to them, and to the tests they were timed on.
TEST_F(Runner, TimeLimitsRecordTheWindowThatTheMainJobHolds) {
  window_reason_ = false;
  const std::string head =
      "# a task\ntime_limit 1\nmemory_limit 256\nformat sequence\nprogram mex_scan\n"
      "wrong WA mex_scan_off_by_one\nwrong TL mex_scan_quadratic\n"
      "test sequence_gen -n 1 -shape random -max 0 1\n";
  // Quadratic in n: at 2 x 10^5 values, far past the cap of 2.5 s.
  const std::string tests = head + "test sequence_gen -n 200000 -shape permutation 2\n";
  manifest("mex_scan", tests);
  const fs::path path = tasks_ / "mex_scan" / "task.txt";
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: no time-limit window is recorded in " + path.string() +
                       "; run `runner --time-limits mex_scan`"),
            std::string::npos)
      << r.out;

  for (int round = 0; round < 2; ++round) {
    r = runner({"--time-limits", "mex_scan"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("mex_scan: mex_scan_quadratic: still running at "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("mex_scan: time limit 1 s, window "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("every limit lies inside its window with room; built with `g++ -x c++ -std=gnu++17 "
                         "-O2 -static`"),
              std::string::npos)
        << r.out;
    const std::string text = slurp_file(path);
    EXPECT_EQ(text.rfind(tests, 0), 0u) << text;  // every line of the setter's stays
    // One record, in place of the earlier one.
    auto count = [&](const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("\ntimed_on "), 1u) << text;
    EXPECT_EQ(count("\ntiming "), 3u) << text;
    EXPECT_EQ(count("# The time-limit window"), 1u) << text;
    const runner::task_manifest m = runner::read_manifest(path);
    ASSERT_EQ(m.timings.size(), 3u) << text;
    EXPECT_FALSE(m.timed_on.empty());
    EXPECT_EQ(m.timings[0].program, "mex_scan");
    EXPECT_EQ(m.timings[1].program, "mex_scan_off_by_one");
    EXPECT_EQ(m.timings[2].program, "mex_scan_quadratic");
    EXPECT_EQ(runner::join_words(m.timings[2].test), "sequence_gen -n 200000 -shape permutation 2");
    EXPECT_GT(m.timings[2].seconds, 2.5);  // still running at 1.25 x (1 s + 1 s)

    r = runner({"mex_scan"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("or more (mex_scan_quadratic on `sequence_gen -n 200000 -shape permutation 2` still running at "),
              std::string::npos)
        << r.out;
  }

  // A figure of a test the manifest no longer has is stale.
  std::string text = slurp_file(path);
  text.replace(text.find("permutation 2\n"), 14, "permutation 3\n");
  std::ofstream(path) << text;
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the timing of mex_scan_quadratic on `sequence_gen -n 200000 -shape permutation 2` "
                       "names no test of the manifest; run `runner --time-limits mex_scan` again"),
            std::string::npos)
      << r.out;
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
  // Every class that the manifest does not excuse was drawn: the tests of
  // values of zero or more are the only ones it leaves unexcused.
  EXPECT_NE(r.out.find(") in 1 s, mex_scan passed; every class drawn\n"), std::string::npos) << r.out;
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

// A hand-made test, a file of the task's folder, is validated, answered,
// exported and named like a generated one, by its path wherever a message
// names a test; a path that leaves the folder, a missing file and a file
// its format refuses stop the run, naming the line or the file.
TEST_F(Runner, HandMadeTestsAreMadeLikeGeneratedOnes) {
  const std::string head = std::string(kMexHeader) + "program mex_scan\nwrong WA mex_scan_sorted\n";
  const std::string reasons =
      "bound n a tiny set\nbound value a tiny set\nclass negative a tiny set\nclass both_signs a tiny set\n"
      "class equal a tiny set\nclass increasing a tiny set\nclass decreasing a tiny set\n"
      "class distinct a tiny set\n";
  // mex_scan_sorted gets 0 1 0 wrong and the generated test right: its rule
  // holds only through the hand-made test.
  manifest("mex_scan", head + "test_file data/hand.in\nsample\ntest sequence_gen -n 1 -shape random -max 0 1\n" +
                           reasons, false);
  fs::create_directories(tasks_ / "mex_scan" / "data");
  std::ofstream(tasks_ / "mex_scan" / "data" / "hand.in") << "3\n0 1 0\n";
  const fs::path exported = dir_ / "export";
  run_result r = runner({"--export", exported.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(slurp_file(exported / "mex_scan" / "01"), "3\n0 1 0\n");
  EXPECT_EQ(slurp_file(exported / "mex_scan" / "01.a"),
            run_program(program_path("mex_scan"), {}, {.input = "3\n0 1 0\n"}).out);
  EXPECT_NE(slurp_file(report_ / "mex_scan.md").find("| 01 | `test_file data/hand.in` | OK "), std::string::npos)
      << slurp_file(report_ / "mex_scan.md");

  struct Case { std::string line, file_text, message; };
  const std::vector<Case> cases = {
      {"test_file ../hand.in", "", ":6: test_file takes a path inside the task's folder, not '../hand.in'"},
      {"test_file /etc/hostname", "", ":6: test_file takes a path inside the task's folder"},
      {"test_file data/none.in", "", ":6: test_file data/none.in: no such file"},
      {"test_file data/hand.in", "3\n0 1\n", "mex_scan/01: not a valid test"},
  };
  for (const Case& c : cases) {
    manifest("mex_scan", head + c.line + "\nsample\n" + reasons, false);
    if (!c.file_text.empty()) std::ofstream(tasks_ / "mex_scan" / "data" / "hand.in") << c.file_text;
    r = runner({});
    EXPECT_EQ(r.exit_code, 2) << c.line;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.line << "\n" << r.err;
    if (!c.file_text.empty()) {
      const std::string regenerate = "regenerate: cat " + (tasks_ / "mex_scan" / "data" / "hand.in").string();
      EXPECT_NE(r.err.find(regenerate), std::string::npos) << r.err;
    }
  }
}

// A task of its own format (`format own`): its validator defines the
// format, so its bounds and classes tables are what the validator reports
// (standin_grid_validator: rows and columns, square and blank), its
// invalid inputs are its folder's alone, at least one, and one that the
// validator accepts fails the run.
TEST_F(Runner, ATaskOfItsOwnFormatTakesItsBoundsAndClassesFromItsValidator) {
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::create_symlink(program_path("fixture_tokens"), bin / "fixture_tokens");
  fs::create_symlink(program_path("standin_grid_validator"), bin / "fixture_tokens_validator");
  std::ofstream(bin / "grid_gen") << "#!/bin/sh\ncase $1 in\n1) printf '1 1\\n.\\n' ;;\n"
                                     "2) printf '2 3\\n.#.\\n##.\\n' ;;\n3) printf '2 2\\n..\\n.x\\n' ;;\nesac\n";
  fs::permissions(bin / "grid_gen", fs::perms::owner_all);
  const std::string head = "time_limit 1\nmemory_limit 64\nformat own\nprogram fixture_tokens\n"
                           "test grid_gen 1\ntest grid_gen 2\n";
  const std::string reasons = "bound rows small grids only\nbound columns small grids only\n";
  manifest("fixture_tokens", head + reasons, false);
  const fs::path invalid = tasks_ / "fixture_tokens" / "invalid";

  run_result r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find(invalid.string() + ": no invalid inputs (NAME.in); a task of its own format needs at least one"),
            std::string::npos)
      << r.err;

  fs::create_directories(invalid);
  std::ofstream(invalid / "row_too_long.in") << "1 1\n..\n";
  r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("fixture_tokens: 1 invalid input, each rejected by its validator"), std::string::npos) << r.out;
  const std::string report = slurp_file(report_ / "fixture_tokens.md");
  for (const char* row : {"| rows | 1 | 20 | 1 | 01 | 2 (not reached) | 02 | small grids only |\n",
                          "| columns | 1 | 20 | 1 | 01 | 3 (not reached) | 02 | small grids only |\n",
                          "| square | as many rows as columns | 01 |  |\n", "| blank | no '#' | 01 |  |\n"}) {
    EXPECT_NE(report.find(row), std::string::npos) << row << report;
  }
  // Bound and class lines name the validator's quantities and classes.
  manifest("fixture_tokens", head + reasons + "bound n no such quantity\nclass star no such class\n", false);
  r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("task.txt:9: unknown quantity 'n' (the quantities of fixture_tokens are rows, columns)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("task.txt:10: unknown class 'star' (the classes of fixture_tokens are square, blank)"),
            std::string::npos)
      << r.err;

  // What the validator refuses is no test; an invalid input it accepts fails the run.
  manifest("fixture_tokens", head + "test grid_gen 3\n" + reasons, false);
  r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("fixture_tokens/03: not a valid test: fixture_tokens_validator, exit status 43: invalid: row 2 "
                       "is not 2 of '.' and '#'"),
            std::string::npos)
      << r.err;
  manifest("fixture_tokens", head + reasons, false);
  std::ofstream(invalid / "valid_after_all.in") << "1 1\n#\n";
  r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("fixture_tokens: the invalid input " + (invalid / "valid_after_all.in").string() +
                       " was accepted by fixture_tokens_validator"),
            std::string::npos)
      << r.out;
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
  // pid_gen is not in the build's bin folder: its test ("1", a number) is
  // the only class it covers.
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest pid_gen 1\nbound n one\nbound value one\n"
                       "class negative one\nclass both_signs one\nclass equal one\nclass increasing one\n"
                       "class decreasing one\nclass repeated one\nclass distinct one\n", false);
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

  // Another test of the same classes as the generated one (values of zero
  // or more, one repeated), so that the manifest's reasons still hold.
  const std::string other = "3\n7 1 7\n";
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
      // The format's factors are the least a manifest may set.
      {"mex_scan", "ac_to_time_limit 1.9\n", ":1: ac_to_time_limit must be a number of at least 2"},
      {"mex_scan", "time_limit_to_tle x\n", ":1: time_limit_to_tle must be a number of at least 1.5"},
      {"mex_scan", "time_resolution 0\n", ":1: time_resolution must be a positive number of seconds"},
      {"mex_scan", "timing mex_scan 0.1 ab\n", ":1: 'timing' takes a program, seconds, an input hash and a test"},
      {"mex_scan", "timing mex_scan -1 ab sequence_gen 1\n", ":1: a timing's seconds must be a number of at least 0"},
      {"mex_scan", "timing p 1 ab g 1\ntiming p 2 ab g 2\n", ":2: a second timing of p"},
      {"mex_scan", "untimed mex_scan\n", ":1: 'untimed' takes a program and the reason no CPU time bounds it"},
      {"mex_scan", mex + "test sequence_gen -n 1 1\ntiming mex_scan 0.1 ab sequence_gen -n 1 1\nno_time_window x\n",
       ": timing lines and no_time_window: the window is recorded or it is not"},
      {"mex_scan", "colour red\n", ":1: unknown entry 'colour'"},
      {"mex_scan", "label AB\n", ":1: label must be one letter, A to Z"},
      {"mex_scan", "label c\n", ":1: label must be one letter, A to Z"},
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
      {"mex_scan", "time_limit 1\nmemory_limit 1\nformat tree\nprogram p\ntest x\n", ":3: unknown format 'tree' (the formats"},
      {"mex_scan", mex + "judge circle_judge\ntest x\n", "a judge goes with an interactive task, and only there"},
      {"circle_seek", "time_limit 1\nmemory_limit 1\nformat circle\nprogram circle_seek\ntest x\n",
       "the circle task needs a judge line"},
      {"mex_scan", "checker standin_checker --strict\n", ":1: 'checker' takes one value"},
      {"mex_scan", "float_absolute_tolerance -1e-6\n", ":1: float_absolute_tolerance must be a number of at least 0"},
      {"mex_scan", "float_relative_tolerance 1e-6\nfloat_relative_tolerance 1e-6\n", ":2: a second float_relative_tolerance"},
      {"no_such_task", mex + "judge circle_judge\nchecker standin_checker\ntest x\n",
       ": a checker judges batch runs, a judge dialogues: a task has one or the other"},
      {"no_such_task", mex + "checker standin_checker\nfloat_absolute_tolerance 0.5\ntest x\n",
       ": float tolerances are the comparison of tokens, which a checker replaces"},
      {"mex_scan", mex + "float_absolute_tolerance 0.5\ntest x\n",
       "float tolerances are the default check's comparison of tokens; this task's check.cpp judges on its own"},
      {"region_split", mex + "checker standin_checker\ntest x\n",
       "the checker standin_checker and the check's own, region_check: a task has one"},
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

// A fault of a real task's manifest, copied here, stops the runner before
// anything runs, under --quick too: exit status 2, no table, no report, and
// a line with the file, the line and the fix (for a word that is none of
// those accepted there, the nearest of them and their list). A row makes
// the first line that starts with `from` `to` (a `to` that starts with "+":
// that line kept, the rest of `to` on the line after it; an empty `from`:
// `to` appended), the faulty line; an empty `to` removes every line `from`,
// a fault of the whole file. Every fault of the manifests is told, each
// manifest's in line order.
TEST_F(Runner, ManifestFaultsNameTheFileTheLineAndTheFix) {
  const std::string real = slurp_file(fs::path(TASKS_DIR) / "mex_scan" / "task.txt");
  const fs::path path = tasks_ / "mex_scan" / "task.txt";
  struct Case {
    std::string from, to, message;
  };
  const std::string verdicts = "(the verdicts are OK, WA, PE, TL, ML, OLE, RE, skip)";
  const std::vector<Case> cases = {
      {"time_limit ", "time_limt 2", "unknown entry 'time_limt'; did you mean time_limit? (the entries are label, "},
      {"format ", "format sequense",
       "unknown format 'sequense'; did you mean sequence? (the formats are " + runner::name_list(runner::format_names()) +
           ")"},
      {"test ", "+expect mex_scan TLE",
       "unknown verdict 'TLE'; did you mean TL? " + verdicts},
      {"wrong TL ", "wrong TLE mex_scan_quadratic",
       "a wrong solution must fail with WA, PE, TL, ML, OLE or RE, not 'TLE'; did you mean TL?"},
      {"test ", "+expect mex_scan_sortd WA",
       "'mex_scan_sortd' is not a program of this task; did you mean mex_scan_sorted? (the programs are mex_scan, "},
      {"", "bound nn no test needs it",
       "unknown quantity 'nn'; did you mean n? (the quantities of mex_scan are n, value)"},
      {"", "class equall every test differs",
       "unknown class 'equall'; did you mean equal? (the classes of mex_scan are negative, non_negative, "},
      {"", "bound colour mex_scan has none", "unknown quantity 'colour' (the quantities of mex_scan are n, value)"},
      {"sample", "", "no test is marked `sample`: a judge package shows at least one test in the statement; "
                        "write `sample` on the line after that test's `test` line"},
  };
  const auto lines_before = [](const std::string& text, std::size_t at) {
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  };
  for (const Case& c : cases) {
    std::string text = real;
    std::string where = path.string() + ": ";
    if (c.to.empty()) {
      for (std::size_t at = text.find("\n" + c.from + "\n"); at != std::string::npos;
           at = text.find("\n" + c.from + "\n")) {
        text.erase(at + 1, c.from.size() + 1);
      }
    } else {
      std::size_t at = c.from.empty() ? text.size() : text.find("\n" + c.from) + 1;
      ASSERT_LE(at, text.size()) << c.from;
      const std::size_t end = c.from.empty() ? at : text.find('\n', at);
      const bool after = c.to[0] == '+';
      text.replace(at, end - at,
                   after ? text.substr(at, end - at) + "\n" + c.to.substr(1) : c.from.empty() ? c.to + "\n" : c.to);
      where = path.string() + ":" + std::to_string(lines_before(text, at) + 1 + (after ? 1 : 0)) + ": ";
    }
    fs::remove_all(tasks_);
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    const run_result r = runner({"mex_scan", "--quick"});
    EXPECT_EQ(r.exit_code, 2) << c.to << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("runner: " + where + c.message, 0), 0u) << c.to << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "") << c.to;
    EXPECT_FALSE(fs::exists(report_ / "mex_scan.md")) << c.to;
  }

  // Every fault of every manifest read, and the runs not begun.
  fs::remove_all(tasks_);
  std::string misspelt = real;
  misspelt.replace(misspelt.find("format sequence"), 15, "format sequense");
  manifest("mex_scan", misspelt, false);
  manifest("root_report", "time_limit 2\nmemory_limit 256\nformat children_lst\nprogram root_report\n"
                          "test pathtree_maker -n 5 1\nsample\n");
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 2) << r.err;
  const std::string formats = runner::name_list(runner::format_names());
  EXPECT_EQ(r.err, "runner: " + path.string() + ":" + std::to_string(lines_before(real, real.find("format "))+ 1) +
                       ": unknown format 'sequense'; did you mean sequence? (the formats are " + formats + ")\n"
                       "runner: " + (tasks_ / "root_report" / "task.txt").string() +
                       ":3: unknown format 'children_lst'; did you mean children_list? (the formats are " +
                       formats + ")\n");
  EXPECT_EQ(r.out, "");
  // The names of bound and class lines are the validator's, which its
  // reports give once the tests are made: every one told, in line order,
  // before any program runs.
  fs::remove_all(tasks_);
  manifest("mex_scan", real + "class equall a\nbound nn b\n", false);
  const int last = lines_before(real, real.size());
  r = runner({});
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_EQ(r.err, "runner: " + path.string() + ":" + std::to_string(last + 1) +
                       ": unknown class 'equall'; did you mean equal? (the classes of mex_scan are negative, "
                       "non_negative, both_signs, equal, increasing, decreasing, repeated, distinct)\n"
                       "runner: " + path.string() + ":" + std::to_string(last + 2) +
                       ": unknown quantity 'nn'; did you mean n? (the quantities of mex_scan are n, value)\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(report_ / "mex_scan.md"));
}

// A folder with a check.cpp that the runner was built without is refused,
// where one without check.cpp gets the default check.
TEST_F(Runner, ACheckTheRunnerWasBuiltWithoutStopsTheRun) {
  manifest("no_such_task", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 1 1\n");
  std::ofstream(tasks_ / "no_such_task" / "check.cpp") << "// a check\n";
  const run_result r = runner({});
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_NE(r.err.find("no check of a task 'no_such_task' is built into this runner; the build enters every "
                       "task folder's check: build again"),
            std::string::npos)
      << r.err;
}

// The judges' default check, for a task folder without check.cpp (named as
// no task the runner was built with): the reference's outputs are the
// answers, and outputs are compared with them token by token. A quick run,
// as the folder has no validator of its own for the invalid inputs.
TEST_F(Runner, ATaskWithoutACheckTakesItsAnswersFromItsReference) {
  // mex_scan_sorted, which leaves the largest value at the end, gets 0 on both.
  const std::string tests =
      "test sequence_gen -n 3 -shape small 1\ntest sequence_gen -n 5 -shape permutation 1\n";
  validated_as("mex_copy", "mex_scan");
  manifest("mex_copy", std::string(kMexHeader) + "program mex_scan\nwrong WA mex_scan_sorted\n" + tests);
  const fs::path exported = dir_ / "export";
  run_result r = runner({"mex_copy", "--quick", "--export", exported.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("2 WA as expected, first killed by mex_copy/01"), std::string::npos) << r.out;
  for (const char* number : {"01", "02"}) {
    const run_result reference = run_program(program_path("mex_scan"), {},
                                             {.input = slurp_file(exported / "mex_copy" / number)});
    EXPECT_EQ(slurp_file(exported / "mex_copy" / (std::string(number) + ".a")), reference.out) << number;
  }

  // Its verdict's detail names the first differing token.
  manifest("mex_copy", std::string(kMexHeader) + "program mex_scan\nprogram mex_scan_sorted\n" + tests);
  r = runner({"mex_copy", "--quick"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_copy/01 mex_scan_sorted: WA, expected OK: token 1 (line 1): expected \"1\", got \"0\""),
            std::string::npos)
      << r.out;

  // A reference that breaks a limit leaves the test without an answer.
  manifest("mex_copy", std::string(kMexHeader) + "program standin_crash\ntest sequence_gen -n 3 -shape small 1\n");
  r = runner({"mex_copy", "--quick"});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("mex_copy/01: no reference answer: the reference standin_crash got RE: killed by signal 6 "
                       "(ABRT)\n  regenerate: "),
            std::string::npos)
      << r.err;
}

// An interactive task without check.cpp: its judge line's judge decides,
// and its answers are empty, as the judge reads none.
TEST_F(Runner, ADialogueWithoutACheckIsItsJudgesAlone) {
  validated_as("circle_copy", "circle_seek");
  manifest("circle_copy", std::string(kCircleHeader) + "program circle_seek_chords\nprogram standin_bad_line\n" +
                              "test circle_gen -n 1 -shape deep 1\n");
  const fs::path exported = dir_ / "export";
  const run_result r = runner({"circle_copy", "--quick", "--export", exported.string()});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_EQ(table_row(r.out, "circle_copy", "circle_seek_chords").at(2), "1/1") << r.out;
  EXPECT_NE(r.out.find("circle_copy/01 standin_bad_line: PE, expected OK: "), std::string::npos) << r.out;
  EXPECT_EQ(slurp_file(exported / "circle_copy" / "01.a"), "");
}

// A number within a tolerance is accepted, one beyond it gets WA with how
// far it is off; without a tolerance, numbers are text.
TEST_F(Runner, FloatTolerancesAcceptNearNumbersOnly) {
  // Means 3.67 and 354860122.33: a relative 10^-6 allows 354 there.
  const std::string small = "test sequence_gen -n 3 -shape random -max 9 1\n";
  const std::string large = "test sequence_gen -n 3 -shape random -max 1000000000 1\n";
  validated_as("float_task", "mex_scan");
  struct Case { std::string lines, offset; bool accepted; std::string detail; };
  const std::vector<Case> cases = {
      {"float_absolute_tolerance 1e-6\n" + small, "1e-7", true, ""},
      {"float_absolute_tolerance 1e-6\n" + small, "1e-5", false, ", off by 1e-05, beyond the tolerance"},
      {small, "1e-7", false, "\n"},  // text, so no distance
      {"float_relative_tolerance 1e-6\n" + large, "100", true, ""},
      {"float_absolute_tolerance 1e-6\n" + large, "100", false, ", off by 100, beyond the tolerance"},
      {"float_absolute_tolerance 1e-6\nfloat_relative_tolerance 1e-6\n" + large, "-300", true, ""},
  };
  for (const Case& c : cases) {
    manifest("float_task", std::string(kMexHeader) + "program standin_float 0\nprogram standin_float " + c.offset +
                               "\n" + c.lines);
    const run_result r = runner({"float_task", "--quick"});
    EXPECT_EQ(r.exit_code, c.accepted ? 0 : 1) << c.lines << r.out << r.err;
    if (c.accepted) continue;
    const std::string failure =
        "float_task/01 standin_float " + c.offset + ": WA, expected OK: token 1 (line 1): expected \"";
    const std::size_t at = r.out.find(failure);
    ASSERT_NE(at, std::string::npos) << failure << "\n" << r.out;
    const std::string line = r.out.substr(at, r.out.find('\n', at) + 1 - at);
    EXPECT_NE(line.find(c.detail), std::string::npos) << c.detail << "\n" << line;
    EXPECT_EQ(c.detail == "\n", line.find(", off by") == std::string::npos) << line;
  }
}

// A manifest's checker judges as judges' output validators do: 42 accepts,
// 43 is a wrong answer with the judge message's first line, anything else
// is the checker's failure. The answers still come from the reference, or
// from the task's own model when it has a check.cpp.
TEST_F(Runner, ACheckerJudgesByTheOutputValidatorsProtocol) {
  const std::string test = "test sequence_gen -n 3 -shape small 1\n";
  validated_as("checked", "mex_scan");
  struct Case { std::string task, programs; int exit_code; std::string message; };
  const std::vector<Case> cases = {
      {"checked", "program mex_scan\nwrong WA standin_wrong\n", 0, "1 WA as expected, first killed by checked/01"},
      {"checked", "program mex_scan\nprogram standin_wrong\n", 1,
       "checked/01 standin_wrong: WA, expected OK: expected 1, got -7\n"},
      // standin_float writes a decimal, which this checker cannot read.
      {"checked", "program mex_scan\nprogram standin_float 0\n", 1,
       "checked/01 standin_float 0: FAIL, expected OK: the checker standin_checker failed: exit status 1: "
       "standin_checker: the output starts with no integer"},
      {"mex_scan", "program mex_scan\nprogram standin_wrong\n", 1,
       "mex_scan/01 standin_wrong: WA, expected OK: expected 1, got -7\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(tasks_);
    manifest(c.task, std::string(kMexHeader) + "checker standin_checker\n" + c.programs + test);
    const run_result r = runner({c.task, "--quick"});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.programs << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << "\n" << r.out;
  }
}

// The default check's answers are kept by the reference's binary: a changed
// reference makes them afresh, where a stale answer would fail it, and a
// rebuilt runner does not.
TEST_F(Runner, AChangedReferenceMakesItsAnswersAfresh) {
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  for (const char* program : {"sequence_gen", "mex_scan"}) fs::copy_file(program_path(program), bin / program);
  fs::copy_file(program_path("mex_scan"), bin / "reference");
  fs::create_symlink(program_path("mex_scan_validator"), bin / "mex_copy_validator");
  manifest("mex_copy", std::string(kMexHeader) + "program reference\nprogram mex_scan\n" +
                           "test sequence_gen -n 3 -shape small 1\n");
  run_result r = runner({"mex_copy", "--quick", "--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  fs::copy_file(program_path("standin_wrong"), bin / "reference", fs::copy_options::overwrite_existing);
  r = runner({"mex_copy", "--quick", "--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_copy/01 mex_scan: WA, expected OK: token 1 (line 1): expected \"-7\", got \"1\""),
            std::string::npos)
      << r.out;
  const std::vector<std::string> reference = table_row(r.out, "mex_copy", "reference");
  ASSERT_GE(reference.size(), 3u) << r.out;
  EXPECT_EQ(reference[2], "1/1") << r.out;
  std::size_t answers = 0;
  for (const auto& entry : fs::directory_iterator(cache_ / "answers")) answers += entry.is_regular_file();
  EXPECT_EQ(answers, 2u);

  // A rebuilt runner (its binary with a byte more) measures the test anew
  // but keeps the answer: the one written here by hand decides.
  manifest("mex_copy", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 3 -shape small 1\n");
  r = runner({"mex_copy", "--quick", "--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  fs::path kept;
  for (const auto& entry : fs::directory_iterator(cache_ / "answers")) {
    if (slurp_file(entry.path()) == "1\n") kept = entry.path();
  }
  ASSERT_FALSE(kept.empty());
  std::ofstream(kept) << "999\n";
  const fs::path rebuilt = dir_ / "rebuilt_runner";
  fs::copy_file(program_path("runner"), rebuilt);
  std::ofstream(rebuilt, std::ios::app | std::ios::binary) << '\0';
  r = run_program(rebuilt.string(), {"--tasks", tasks_.string(), "--report", report_.string(), "--cache",
                                     cache_.string(), "--jobs", "2", "--bin", bin.string(), "mex_copy", "--quick"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_copy/01 mex_scan: WA, expected OK: token 1 (line 1): expected \"999\", got \"1\""),
            std::string::npos)
      << r.out;
}

// A name that no target of the build makes is the manifest's fault, told
// before anything is built or run, by its file and line, with the nearest
// name of its kind and the names of that kind (targets.h): the same under
// --quick, and with the run's programs narrowed to one.
TEST_F(Runner, ManifestFaultsNameWhatNoTargetBuilds) {
  struct Case { std::string lines, message; std::vector<std::string> args; };
  const std::string path = (tasks_ / "mex_scan" / "task.txt").string();
  const std::string generators = " (the generators are children_gen, circle_gen, fixture_grid_gen, pathtree_maker, "
                                 "script_gen, sequence_gen, tree_gen)";
  const std::string programs = " (the programs in mex_scan folders are mex_scan, mex_scan_off_by_one, "
                               "mex_scan_quadratic, mex_scan_sorted)";
  const std::vector<Case> cases = {
      {"program mex_scan\ntest sequnce_gen -n 1 1\n",
       ":5: sequnce_gen: no target builds it; did you mean sequence_gen?" + generators, {}},
      {"program mex_scan\nprogram mex_scan_v2\ntest sequence_gen -n 1 1\n",
       ":5: mex_scan_v2: no target builds it; did you mean mex_scan?" + programs, {"--quick"}},
      {"program mex_scan\nwrong WA nosuch\ntest sequence_gen -n 1 1\n", ":5: nosuch: no target builds it" + programs,
       {"mex_scan", "--program", "mex_scan"}},
      {"program mex_scan\ntest sequence_gen -n 1 1\nstress sequnce_gen -n 2\n",
       ":6: sequnce_gen: no target builds it; did you mean sequence_gen?" + generators, {}},
      {"program mex_scan\ntest sequence_gen -n 1 1\ntest no_such_gen 1\n",
       ":6: no_such_gen: no target builds it" + generators, {}},
  };
  for (const Case& c : cases) {
    manifest("mex_scan", std::string(kMexHeader) + c.lines);
    const run_result r = runner(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.lines;
    EXPECT_EQ(r.err, "runner: " + path + c.message + "\n") << c.lines;
    EXPECT_EQ(r.out, "") << c.lines;
    EXPECT_FALSE(fs::exists(report_)) << c.lines << ": nothing ran";
  }
}

// The task's own validator program judges its invalid inputs, its format's
// and its own: one it accepts fails the task, named by the file it lives in;
// the terminal and the report say how many were tried.
TEST_F(Runner, AnInvalidInputTheValidatorAcceptsFailsTheTask) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 5 -shape small 1\n");
  const std::size_t format = runner::format_invalid_inputs("sequence").size();
  const fs::path own = tasks_ / "mex_scan" / "invalid";
  fs::create_directories(own);
  std::ofstream(own / "value_past_int32.in") << "2\n1 2147483648\n";
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: " + std::to_string(format + 1) + " invalid inputs, each rejected by its validator"),
            std::string::npos)
      << r.out;
  std::ofstream(own / "looks_wrong_but_is_valid.in") << "2\n1 2\n";
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the invalid input " + (own / "looks_wrong_but_is_valid.in").string() +
                       " was accepted by mex_scan_validator, which exited 42: valid"),
            std::string::npos)
      << r.out;
  const std::string count = "1 of " + std::to_string(format + 2) + " invalid inputs NOT rejected";
  EXPECT_NE(r.out.find("mex_scan: " + count + " by its validator"), std::string::npos) << r.out;
  EXPECT_NE(slurp_file(report_ / "mex_scan.md").find(count), std::string::npos);
}

// A task without an invalid/ folder is checked on its format's invalid
// inputs alone; an own input named like one of its format's, a file or one
// made by rule, stops the run, naming both.
TEST_F(Runner, ATaskWithoutInvalidInputsOfItsOwnGetsItsFormats) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 5 -shape small 1\n");
  const std::size_t format = runner::format_invalid_inputs("sequence").size();
  ASSERT_GE(format, 15u);
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: " + std::to_string(format) + " invalid inputs, each rejected by its validator\n"),
            std::string::npos)
      << r.out;

  const fs::path own = tasks_ / "mex_scan" / "invalid";
  fs::create_directories(own);
  const struct {
    const char* name;
    std::string theirs;
  } clashes[] = {
      {"empty.in", (runner::format_invalid_dir("sequence") / "empty.in").string()},
      {"n_over_bound.in", "n_over_bound.in (made by rule for the format sequence)"},
  };
  for (const auto& c : clashes) {
    std::ofstream(own / c.name) << "0\n";
    r = runner({"mex_scan"});
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    EXPECT_NE(r.err.find((own / c.name).string() + ": the format sequence has an invalid input of that name, " +
                         c.theirs),
              std::string::npos)
        << r.err;
    fs::remove(own / c.name);
  }
}

// Every format has the layout junk and enough invalid inputs, each kept
// where it says; every task in the tasks folder gets its format's and its
// own, and the validator its package ships rejects each with one line.
TEST(RunnerInvalidInputs, EveryFormatHasThemAndEveryTasksValidatorRejectsThem) {
  const std::vector<std::string> formats = runner::format_names();
  ASSERT_FALSE(formats.empty());
  for (const std::string& format : formats) {
    const std::vector<runner::invalid_input> inputs = runner::format_invalid_inputs(format);
    EXPECT_GE(inputs.size(), 15u) << format;
    for (const char* layout : {"empty.in", "crlf.in", "leading_zero.in", "no_final_line_break.in"}) {
      EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(),
                              [&](const runner::invalid_input& in) { return in.name == layout; }))
          << format << " has no " << layout;
    }
    for (const runner::invalid_input& in : inputs) {
      const fs::path file = runner::format_invalid_dir(format) / in.name;
      if (fs::exists(file)) {
        EXPECT_EQ(in.where, file.string());
        EXPECT_EQ(in.text, slurp_file(file)) << file;
      } else {
        EXPECT_EQ(in.where, in.name + " (made by rule for the format " + format + ")");
      }
    }
  }

  std::vector<fs::path> manifests;
  for (const auto& e : fs::directory_iterator(TASKS_DIR)) {
    if (fs::exists(e.path() / "task.txt")) manifests.push_back(e.path() / "task.txt");
  }
  ASSERT_FALSE(manifests.empty());
  for (const fs::path& path : manifests) {
    const runner::task_manifest task = runner::read_manifest(path);
    const std::vector<runner::invalid_input> inputs = runner::invalid_inputs(task);
    std::size_t own = 0;
    const fs::path own_dir = path.parent_path() / "invalid";
    if (fs::is_directory(own_dir)) {
      for (const auto& e : fs::directory_iterator(own_dir)) own += e.path().extension() == ".in" ? 1 : 0;
    }
    EXPECT_EQ(inputs.size(), runner::format_invalid_inputs(task.format).size() + own) << task.name;
    for (const runner::invalid_input& in : inputs) {
      run_options o;
      o.input = in.text;
      const run_result r = run_program(program_path(task.name + "_validator"), {}, o);
      EXPECT_EQ(r.exit_code, 43) << task.name << ": " << in.where << ": " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << in.where << ": " << r.err;
    }
  }
}

// A bound that no test reaches fails the task unless the manifest says
// why; the table shows both ends, the tests reaching them and the reason;
// a stale reason fails too (one for a quantity the task lacks is a manifest
// fault: ManifestFaultsNameTheFileTheLineAndTheFix), and a test past the
// task's own bound (bitonic_count's 10000 values, tighter than the
// format's) stops the run, as its validator refuses it.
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
  {
    std::ofstream out(tasks_ / "mex_scan" / "task.txt", std::ios::app);
    for (const std::string& c : classes_without_test(tasks_ / "mex_scan" / "task.txt")) out << "class " << c << " tiny\n";
  }
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  report = slurp_file(report_ / "mex_scan.md");
  EXPECT_NE(report.find("| 40 (not reached) | 02 | the tiny set stops at 40 |"), std::string::npos) << report;

  manifest("mex_scan", std::string(kMexHeader) + tests + "bound n why\nbound value stale\n", false);
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("the bound of value (-2147483648..2147483647) is reached at both ends, but the "
                       "manifest says why not: stale"),
            std::string::npos)
      << r.out;

  manifest("bitonic_count",
           "time_limit 5\nmemory_limit 256\nformat sequence\nprogram bitonic_count\n"
           "test sequence_gen -n 10001 -shape random -max 1000 1\nbound n past\nbound value past\n",
           false);
  // A test beyond the task's bound is no test: the task's validator, which
  // holds the bound, refuses it.
  r = runner({"bitonic_count"});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("bitonic_count/01: not a valid test: bitonic_count_validator, exit status 43: invalid: "
                       "n = 10001 is above 10000, the most values this task's time limit allows"),
            std::string::npos)
      << r.err;
}

// A class that no test is in fails the task unless the manifest says why;
// the table gives each class and its first test, the task's own classes
// after the format's, and the manifest's reason; a reason for a class with
// a test fails too (one for a class the task lacks is a manifest fault).
TEST_F(Runner, ClassesMustBeCoveredOrExplained) {
  const std::string tests = "program mex_scan\ntest sequence_gen -n 1 -shape random -max 0 1\n"
                            "test sequence_gen -n 40 -shape extreme 2\nbound n the tiny set stops at 40\n";
  manifest("mex_scan", std::string(kMexHeader) + tests, false);
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the class negative (every value negative) has no test; add one, or say "
                       "why in the manifest: class negative REASON"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("the class non_negative"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("mex_scan: classes negative, equal, increasing, decreasing, distinct NOT COVERED; "
                       "the other 3 covered"),
            std::string::npos)
      << r.out;
  std::string report = slurp_file(report_ / "mex_scan.md");
  for (const char* row : {"| non_negative | every value zero or more | 01 |  |",
                          "| both_signs | negative values and values of zero or more | 02 |  |",
                          "| repeated | a value that occurs twice or more | 02 |  |",
                          "| negative | every value negative | none |  |"}) {
    EXPECT_NE(report.find(row), std::string::npos) << row << "\n" << report;
  }

  const std::string reasons = "class negative the tiny set\nclass equal no\nclass increasing no\n"
                              "class decreasing no\nclass distinct no\n";
  manifest("mex_scan", std::string(kMexHeader) + tests + reasons, false);
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: classes negative, equal, increasing, decreasing, distinct not covered, as "
                       "the manifest explains; the other 3 covered"),
            std::string::npos)
      << r.out;
  report = slurp_file(report_ / "mex_scan.md");
  EXPECT_NE(report.find("| negative | every value negative | none | the tiny set |"), std::string::npos) << report;
  // Stress names the classes it drew none of, the excused ones aside: the
  // small shape has no negative value, so never both signs.
  manifest("mex_scan", std::string(kMexHeader) + tests + reasons + "stress sequence_gen -n 9 -shape small\n", false);
  r = runner({"--stress", "mex_scan", "--seconds", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan passed; classes not drawn: both_signs"), std::string::npos) << r.out;

  manifest("mex_scan", std::string(kMexHeader) + tests + reasons + "class repeated stale\n", false);
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the class repeated (a value that occurs twice or more) has test 02, but the "
                       "manifest says why not: stale"),
            std::string::npos)
      << r.out;

  // root_report's own class, after the format's: the root at vertex n.
  manifest("root_report", "time_limit 2\nmemory_limit 256\nformat children_list\nprogram root_report\n"
                          "test pathtree_maker -n 1 1\ntest children_gen -n 3 -shape random -root n 1\n");
  r = runner({"root_report"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("root_report: classes "), std::string::npos) << r.out;
  report = slurp_file(report_ / "root_report.md");
  EXPECT_NE(report.find("| root_other | the root at a vertex other than 1 | 02 |  |\n"
                        "| root_n | two vertices or more, the root at vertex n | 02 |  |\n"),
            std::string::npos)
      << report;
}

// A fault of the one-sign kind, planted in a copy of mex_scan (the largest
// value taken as at least 0: tests/CMakeLists.txt), passes the real
// manifest's small tests that have a value of zero or more, while the runner
// reports that no test has every value negative; with the manifest's tests
// of that class the copy is caught, and nothing is left to explain.
TEST_F(Runner, PlantedOneSignFaultPassesUntilItsClassHasATest) {
  const runner::task_manifest real = runner::read_manifest(fs::path(TASKS_DIR) / "mex_scan" / "task.txt");
  const std::vector<runner::validator_report> reports = test_reports(fs::path(TASKS_DIR) / "mex_scan" / "task.txt");
  ASSERT_FALSE(reports.empty());
  const std::vector<runner::task_class>& classes = reports[0].classes;
  std::size_t negative = 0;
  while (negative < classes.size() && classes[negative].name != "negative") ++negative;
  ASSERT_LT(negative, classes.size());
  // The small tests (at most 1000 values) without the extreme ones, so that
  // the value bound stays unreached.
  std::string without, with;
  int first_negative = 0;
  for (const runner::test_line& t : real.tests) {
    const std::string line = runner::join_words(t.command);
    if (line.find("extreme") != std::string::npos) continue;
    const std::size_t n = line.find("-n ");
    if (n == std::string::npos || std::stol(line.substr(n + 3)) > 1000) continue;
    with += "test " + line + "\n";
    const std::optional<runner::validator_report> report = test_report(real, t.command);
    ASSERT_TRUE(report) << line;
    if (report->in_class.at(negative)) {
      if (first_negative == 0) first_negative = static_cast<int>(std::count(with.begin(), with.end(), '\n'));
    } else {
      without += "test " + line + "\n";
    }
  }
  ASSERT_NE(first_negative, 0) << "the manifest has no small test with every value negative";
  const std::string header = std::string(kRoomyMexHeader) +
                             "program mex_scan\nwrong WA planted_mex_scan_from_zero\n"
                             "bound n the small tests only\nbound value the small tests only\n";
  // Every other class the tests leave out is explained, so the failures
  // are the missing class and the fault it lets through.
  auto write = [&](const std::string& tests, bool explain_negative) {
    manifest("mex_scan", header + tests, false);
    std::ofstream out(tasks_ / "mex_scan" / "task.txt", std::ios::app);
    for (const std::string& c : classes_without_test(tasks_ / "mex_scan" / "task.txt")) {
      if (c != "negative" || explain_negative) out << "class " << c << " the small tests only\n";
    }
  };
  write(without, false);
  run_result r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan: the class negative (every value negative) has no test"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("mex_scan planted_mex_scan_from_zero: a wrong solution that must get WA got it on none"),
            std::string::npos)
      << r.out;

  write(with, false);
  r = runner({"mex_scan"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  char number[8];
  std::snprintf(number, sizeof number, "%02d", first_negative);
  const std::vector<std::string> row = table_row(r.out, "mex_scan", "planted_mex_scan_from_zero");
  ASSERT_FALSE(row.empty()) << r.out;
  EXPECT_EQ(row.back(), "mex_scan/" + std::string(number)) << r.out;  // "first killed by mex_scan/NN"
  EXPECT_EQ(r.out.find("class negative"), std::string::npos) << r.out;
}

// A validator's report as the runner reads it, and what it refuses, by line;
// and two reports of a task that list other quantities or classes stop it,
// naming the test.
TEST(RunnerReports, ReadReportsAndHoldEveryTestsToTheFirstOnesLists) {
  const runner::validator_report r = runner::read_validator_report(
      "quantity n 1 10000 0 3 7\nquantity r 1 999 6 - -\nclass star 1 a star, three vertices or more\n"
      "class path 0 a path\n");
  ASSERT_EQ(r.quantities.size(), 2u);
  EXPECT_TRUE((r.quantities[1] == runner::task_quantity{"r", 1, 999, 6}));
  EXPECT_TRUE(r.reached[0].any && r.reached[0].least == 3 && r.reached[0].greatest == 7);
  EXPECT_FALSE(r.reached[1].any);
  ASSERT_EQ(r.classes.size(), 2u);
  EXPECT_EQ(r.classes[0].what, "a star, three vertices or more");
  EXPECT_EQ(r.in_class, (std::vector<bool>{true, false}));
  const struct { const char* text; const char* message; } bad[] = {
      {"quantity n 1 10\n", "line 1: no number of decimals"},
      {"quantity n 1 x 0 1 1\n", "line 1: upper bound 'x' is not a whole number"},
      {"quantity n 5 1 0 1 1\n", "line 1: no bound"},
      {"quantity n 1 5 0 1 -\n", "line 1: one of least and greatest '-'"},
      {"quantity n 1 5 0 1 1 9\n", "line 1: '9' after the greatest value"},
      {"class a 1 x\nquantity n 1 5 0 1 1\n", "line 2: a quantity after a class"},
      {"class a 2 x\n", "line 1: membership '2', not 0 or 1"},
      {"class a 1\n", "line 1: no text for the class"},
      {"valid\n", "line 1: expected `quantity NAME LO HI DECIMALS LEAST GREATEST` or `class NAME 0|1 WHAT`"},
  };
  for (const auto& b : bad) {
    try {
      runner::read_validator_report(b.text);
      ADD_FAILURE() << b.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), b.message) << b.text;
    }
  }

  auto made = [](const std::string& name, const std::string& report) {
    runner::test_case t;
    t.name = name;
    t.input = name;
    const runner::validator_report read = runner::read_validator_report(report);
    t.quantities = read.quantities;
    t.classes = read.classes;
    return t;
  };
  const std::string first = "quantity n 1 10 0 1 1\nclass a 1 x\n";
  runner::test_case unmade;  // a test not chosen: no report, no lists
  unmade.name = "t/02";
  EXPECT_EQ(runner::task_lists({made("t/01", first), unmade, made("t/03", first)}).quantities.size(), 1u);
  const struct { const char* report; const char* difference; } other[] = {
      {"quantity m 1 10 0 1 1\nclass a 1 x\n", "the quantities m against n"},
      {"quantity n 1 20 0 1 1\nclass a 1 x\n", "the bound of n, 1..20 against 1..10"},
      {"quantity n 1 10 0 1 1\nclass b 1 x\nclass a 1 x\n", "the classes b, a against a"},
      {"quantity n 1 10 0 1 1\nclass a 1 y\n", "the class a as 'y' against 'x'"},
  };
  for (const auto& o : other) {
    try {
      runner::task_lists({made("t/01", first), made("t/02", o.report)});
      ADD_FAILURE() << o.report;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("t/02: its validator's report lists ") + o.difference +
                                           " of t/01's; every report of a task lists the same")
          << o.report;
    }
  }
}

// Stress draws from every class: the first rounds of each real task's
// stress lines, with the seeds stress gives them (1, 2, ... in line order),
// hold a test of every class of the task but those its manifest excuses.
TEST(RunnerStressClasses, RealStressLinesDrawEveryClass) {
  for (const auto& e : fs::directory_iterator(TASKS_DIR)) {
    if (!fs::exists(e.path() / "task.txt")) continue;
    const runner::task_manifest m = runner::read_manifest(e.path() / "task.txt");
    std::vector<runner::task_class> classes;
    std::vector<bool> drawn;
    const std::size_t count = 8 * m.stress.size();
    for (std::size_t k = 0; k < count; ++k) {
      std::vector<std::string> generator = m.stress[k % m.stress.size()];
      generator.push_back(std::to_string(k + 1));
      const std::optional<runner::validator_report> report = test_report(m, generator);
      ASSERT_TRUE(report) << m.name << ": " << runner::join_words(generator);
      if (classes.empty()) classes = report->classes, drawn.assign(classes.size(), false);
      for (std::size_t c = 0; c < classes.size(); ++c) drawn[c] = drawn[c] || report->in_class.at(c);
    }
    for (std::size_t c = 0; c < classes.size(); ++c) {
      EXPECT_TRUE(drawn[c] || m.class_reasons.count(classes[c].name) != 0)
          << m.name << ": the first " << count << " stress tests draw no test of the class " << classes[c].name;
    }
  }
}

// Part of a task: the programs and tests named, by number or glob, and only
// the checks that concern them: a wrong solution run on tests that do not
// kill it is no failure then, nor are the programs left out.
TEST_F(Runner, RunsThePartOfATaskItNames) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\nwrong WA mex_scan_off_by_one\n"
                           "test sequence_gen -n 1 -shape random -max 0 1\n"
                           "test sequence_gen -n 10 -shape small 1\ntest sequence_gen -n 20 -shape small 2\n");
  struct Case { std::vector<std::string> args; std::string mex_scan, off_by_one, note; };
  const std::vector<Case> cases = {
      {{"--program", "mex_scan"}, "3/3", "", "(programs mex_scan; every test)"},
      {{"--test", "2"}, "1/1", "1/1", "(every program; tests 02)"},
      {{"--test", "0[23]"}, "2/2", "2/2", "(every program; tests 02, 03)"},
      {{"--test", "mex_scan/01", "--test", "3"}, "2/2", "2/2", "(every program; tests 01, 03)"},
      // Test 01 alone kills it: on 02 and 03 it passes, and the run does too.
      {{"--program", "mex_scan_off_by_one", "--test", "2", "--test", "3"}, "", "2/2",
       "(programs mex_scan_off_by_one; tests 02, 03)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"mex_scan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const run_result r = runner(args);
    EXPECT_EQ(r.exit_code, 0) << c.note << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("mex_scan: a partial run " + c.note +
                         ", so bounds, classes and invalid inputs are not checked\n"),
              std::string::npos) << r.out;
    const std::vector<std::string> mex = table_row(r.out, "mex_scan", "mex_scan");
    const std::vector<std::string> off = table_row(r.out, "mex_scan", "mex_scan_off_by_one");
    EXPECT_EQ(mex.size() > 2 ? mex[2] : "", c.mex_scan) << c.note << "\n" << r.out;
    EXPECT_EQ(off.size() > 3 ? off[3] : "", c.off_by_one) << c.note << "\n" << r.out;
    EXPECT_EQ(r.out.find("invalid inputs, each rejected"), std::string::npos) << r.out;
    const std::string md = slurp_file(report_ / "mex_scan.md");
    EXPECT_NE(md.find("**mex_scan: a partial run " + c.note), std::string::npos) << md;
  }
  // The whole task is no partial run, and the wrong solution is held to its kill.
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\nwrong WA mex_scan_off_by_one\n"
                                                 "test sequence_gen -n 10 -shape small 1\n");
  const run_result whole = runner({"mex_scan"});
  EXPECT_EQ(whole.exit_code, 1) << whole.out;
  EXPECT_EQ(whole.out.find("partial"), std::string::npos) << whole.out;
  EXPECT_NE(whole.out.find("got it on none of the 1 test:"), std::string::npos) << whole.out;
}

TEST_F(Runner, NamingWhatATaskLacksIsAUsageErrorThatNamesWhatItHas) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\nwrong WA mex_scan_off_by_one\n"
                                                 "test sequence_gen -n 1 -shape random -max 0 1\n"
                                                 "test sequence_gen -n 10 -shape small 1\n");
  struct Case { std::vector<std::string> args; std::string message; };
  const std::vector<Case> cases = {
      {{"mex_scan", "--program", "mex_scan_sorted"},
       "no program 'mex_scan_sorted' in mex_scan; its programs are mex_scan, mex_scan_off_by_one"},
      {{"mex_scan", "--test", "3"},
       "no test '3' in mex_scan; its tests are mex_scan/01 to mex_scan/02, by number (1 to 2)"},
      {{"mex_scan", "--test", "0"}, "no test '0' in mex_scan"},
      {{"mex_scan", "--test", "mex_scan/1*"}, "no test 'mex_scan/1*' in mex_scan"},
      {{"--program", "mex_scan"}, "--program and --test need one TASK named"},
      {{"--stress", "mex_scan", "--quick"}, "--program, --test and --quick go with neither"},
      {{"mex_scan", "--test", "1", "--export", (dir_ / "e").string()}, "--export writes every test"},
  };
  for (const Case& c : cases) {
    const run_result r = runner(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.message << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
}

// A time-out that ends within the judges' margin fails the whole run; a
// quick run makes no margin runs, so it neither fails nor claims to know.
TEST_F(Runner, QuickLeavesOutTheMarginRunsAndSaysSo) {
  // 0.6 s of CPU: past the limit of 0.5 s, well within the margin of 1.5 s,
  // and within the margin run's 4 s of real time on a machine 6 times over-
  // loaded.
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\nwrong TL standin_slow 0.6 mex_scan\n"
                                                 "test sequence_gen -n 5 -shape random -max 9 1\n");
  // standin_slow starts mex_scan, which its sandbox would not hold.
  const run_result whole = runner({kNoSandbox});
  EXPECT_EQ(whole.exit_code, 1) << whole.out << whole.err;
  EXPECT_NE(whole.out.find("ends within the margin"), std::string::npos) << whole.out;
  const run_result quick = runner({kNoSandbox, "--quick"});
  EXPECT_EQ(quick.exit_code, 0) << quick.out << quick.err;
  EXPECT_NE(quick.out.find("mex_scan: a partial run (every program; every test; --quick: no runs to the "
                           "judges' margin, no re-runs alone near the limit)"),
            std::string::npos) << quick.out;
  // The label is the command: "standin_slow 0.6 mex_scan", three words.
  EXPECT_EQ(table_row(quick.out, "mex_scan", "standin_slow").at(5), "1/1") << quick.out;
}

// Without a terminal, progress is one line per program as its runs are
// final, its verdicts and its slowest accepted run; nothing is rewritten.
TEST_F(Runner, TellsEachProgramsVerdictsWhenItsRunsAreDone) {
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\nwrong WA mex_scan_off_by_one\nwrong TL standin_spin\n"
                           "test sequence_gen -n 1 -shape random -max 0 1\n"
                           "expect mex_scan_off_by_one OK\n"
                           "test sequence_gen -n 10 -shape small 1\n");
  const run_result r = runner({});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  ASSERT_EQ(lines.size(), 4u) << r.err;
  // "...; slowest mex_scan/NN S.SS s of 0.5", the test and the time as they came.
  auto without_slowest = [](const std::string& line) { return line.substr(0, line.find("; slowest ")); };
  EXPECT_EQ(without_slowest(lines[0]), "mex_scan: 2 OK") << lines[0];
  EXPECT_EQ(lines[1], "mex_scan: 2 tests, 1 unexpected verdict");
  EXPECT_EQ(without_slowest(lines[2]), "mex_scan_off_by_one: 1 OK, 1 WA unexpected") << lines[2];
  EXPECT_EQ(lines[3], "standin_spin: 2 TL as expected");
  const std::string slowest = lines[0].substr(lines[0].find("; slowest "));
  EXPECT_TRUE(slowest.rfind("; slowest mex_scan/0", 0) == 0 && slowest.size() > 6 &&
              slowest.substr(slowest.size() - 9) == " s of 0.5")
      << slowest;
}

// On a terminal (a pseudo-terminal from script(1)), the line rewritten in
// place names the program and test that run and counts the runs.
TEST_F(Runner, ShowsWhatRunsOnATerminal) {
  manifest("mex_scan", std::string(kMexHeader) + "program mex_scan\n"
                                                 "test sequence_gen -n 10 -shape small 1\n");
  const std::string line = program_path("runner") + " --tasks " + tasks_.string() + " --report " +
                           report_.string() + " --cache " + cache_.string() + " --jobs 1 --no-build mex_scan";
  const run_result r = run_program("/usr/bin/script", {"-qec", line, "/dev/null"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\r\033[Kmex_scan: runs 0/1, mex_scan on mex_scan/01"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\r\033[Kmex_scan: runs 1/1, mex_scan on mex_scan/01"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\r\033[Kmex_scan: 1 OK; slowest mex_scan/01 "), std::string::npos) << r.out;
}

// The processes below `pid`, from /proc: pid and start time, which tell a
// process from a later one with its pid.
std::vector<std::pair<int, std::string>> descendants(int pid) {
  std::vector<std::pair<int, std::string>> found;
  std::vector<int> parents = {pid};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string stat = slurp_file(entry.path() / "stat");
      const std::size_t close = stat.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(stat.substr(close + 2));
      std::string state, field, start;
      int ppid = 0;
      fields >> state >> ppid;
      for (int k = 0; k < 18 && fields >> field; ++k) start = field;  // field 22, starttime
      const int child = std::stoi(name);
      if (std::find(parents.begin(), parents.end(), ppid) == parents.end() ||
          std::find(parents.begin(), parents.end(), child) != parents.end()) {
        continue;
      }
      parents.push_back(child);
      found.push_back({child, start});
      grew = true;
    }
  }
  return found;
}

bool alive(const std::pair<int, std::string>& p) {
  const std::string stat = slurp_file("/proc/" + std::to_string(p.first) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 2));
  std::string field, start;
  for (int k = 0; k < 20 && fields >> field; ++k) start = field;
  return start == p.second && stat.substr(close + 2, 1) != "Z";
}

// SIGINT stops every run and the sandboxes with them, removes the runner's
// temporary folders, prints the table so far marked incomplete and exits
// with 130. The runner starts here with a TMPDIR of its own, so that what
// it leaves there is all its own.
TEST_F(Runner, SigintStopsEveryRunAndCleansUp) {
  manifest("mex_scan", "time_limit 20\nmemory_limit 64\nformat sequence\n"
                       "program mex_scan\nwrong TL standin_spin\n"
                       "test sequence_gen -n 1 -shape random -max 0 1\n"
                       "test sequence_gen -n 10 -shape small 1\n");
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  int out[2], err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const std::string bin = program_path("runner");
  const std::string tmp_env = "TMPDIR=" + tmp.string();
  std::vector<std::string> args = {bin, "--tasks", tasks_.string(), "--report", report_.string(),
                                   "--cache", cache_.string(), "--jobs", "2", "--no-build"};
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    putenv(const_cast<char*>(tmp_env.c_str()));
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // mex_scan's line comes at once; the spinner runs for 20 s a test.
  std::string err_text;
  for (char ch; err_text.find('\n') == std::string::npos && read(err[0], &ch, 1) == 1;) err_text += ch;
  EXPECT_EQ(err_text.rfind("mex_scan: 2 OK; slowest", 0), 0u) << err_text;
  // The spinner's first run starts after mex_scan's runs: the signal goes
  // when it runs (or after a minute without it, and the test fails).
  auto is_spinner = [](const std::pair<int, std::string>& p) {
    return slurp_file("/proc/" + std::to_string(p.first) + "/cmdline").find("standin_spin") != std::string::npos;
  };
  std::vector<std::pair<int, std::string>> below = descendants(pid);
  for (int wait = 0; wait < 1200 && std::none_of(below.begin(), below.end(), is_spinner); ++wait) {
    usleep(50000);
    below = descendants(pid);
  }
  EXPECT_TRUE(std::any_of(below.begin(), below.end(), is_spinner)) << "no spinner running when the signal went";
  ASSERT_EQ(kill(pid, SIGINT), 0);
  auto drain = [](int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(fd);
    return text;
  };
  const std::string out_text = drain(out[0]);
  err_text += drain(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 130) << out_text << err_text;
  EXPECT_EQ(out_text.rfind("incomplete: stopped by SIGINT; the table holds the runs made before it\n", 0), 0u)
      << out_text;
  EXPECT_EQ(table_row(out_text, "mex_scan", "mex_scan").at(2), "2/2") << out_text;
  EXPECT_NE(err_text.find("runner: stopped by SIGINT"), std::string::npos) << err_text;
  // The programs under test were reaped before the runner ended; the
  // spawner and its keepers end once it has gone.
  for (const auto& p : below) {
    EXPECT_FALSE(is_spinner(p) && alive(p)) << "a spinner outlived the runner: " << p.first;
  }
  for (int wait = 0; wait < 200 && std::any_of(below.begin(), below.end(), alive); ++wait) usleep(50000);
  for (const auto& p : below) EXPECT_FALSE(alive(p)) << "left running: " << p.first;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tmp)) left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << "left in TMPDIR: " << (left.empty() ? "" : left[0]);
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

// The comparison of tokens, as judges' default output validators compare:
// blanks of any kind and number between tokens, tokens byte for byte, and
// numbers within a tolerance only when one is set.
TEST(RunnerChecks, FirstTokenDifference) {
  using runner::first_token_difference;
  const runner::float_tolerance none, absolute{1e-6, std::nullopt}, relative{std::nullopt, 1e-6},
      both{1e-3, 1e-6};
  struct Case { std::string expected, got; runner::float_tolerance tolerance; std::optional<std::string> difference; };
  const std::vector<Case> cases = {
      {"1 2\n", "1 2\n", none, std::nullopt},
      {"", " \n\t", none, std::nullopt},
      {"1 2\n", "  1\r\n\v\f2", none, std::nullopt},
      {"1\n2\n", "1\n3\n", none, "token 2 (line 2): expected \"2\", got \"3\""},
      {"Yes\n", "yes\n", none, "token 1 (line 1): expected \"Yes\", got \"yes\""},
      {"1 7\n", "1\n", none, "token 2: expected \"7\", the output ends"},
      {"1\n", "1\n\n5\n", none, "token 2 (line 3): expected the end, got \"5\""},
      // Numbers are text without a tolerance; with one, any decimal form.
      {"0.5\n", "0.50\n", none, "token 1 (line 1): expected \"0.5\", got \"0.50\""},
      {"0.0314\n", "3.14000000e-2\n", absolute, std::nullopt},
      {"1.5\n", "1.5000009\n", absolute, std::nullopt},
      {"1.5\n", "1.500002\n", absolute,
       "token 1 (line 1): expected \"1.5\", got \"1.500002\", off by 2e-06, beyond the tolerance"},
      {"-1000000\n", "-1000000.9\n", relative, std::nullopt},
      {"-1000000\n", "-1000001.1\n", relative,
       "token 1 (line 1): expected \"-1000000\", got \"-1000001.1\", off by 1.1, beyond the tolerance"},
      {"2\n", "2.0009\n", both, std::nullopt},        // within the absolute one
      {"5000\n", "5000.004\n", both, std::nullopt},   // within the relative one
      {"5\n", "5.002\n", both, "token 1 (line 1): expected \"5\", got \"5.002\", off by 0.002, beyond the tolerance"},
      {"+.5 5.\n", "0.5 5\n", absolute, std::nullopt},
      {"-0\n", "0\n", absolute, std::nullopt},
      // What is no decimal is text, tolerance or not: words, inf, nan, hex.
      {"abc\n", "abd\n", absolute, "token 1 (line 1): expected \"abc\", got \"abd\""},
      {"1\n", "one\n", absolute, "token 1 (line 1): expected \"1\", got \"one\", not a number"},
      {"nan inf\n", "nan inf\n", absolute, std::nullopt},
      {"nan\n", "NaN\n", absolute, "token 1 (line 1): expected \"nan\", got \"NaN\""},
      {"1\n", "nan\n", absolute, "token 1 (line 1): expected \"1\", got \"nan\", not a number"},
      {"1\n", "inf\n", both, "token 1 (line 1): expected \"1\", got \"inf\", not a number"},
      {"16\n", "0x10\n", absolute, "token 1 (line 1): expected \"16\", got \"0x10\", not a number"},
      {"1e\n", "1\n", absolute, "token 1 (line 1): expected \"1e\", got \"1\""},
      // Past the range of a double: equal infinities are equal values.
      {"1e400\n", "2e400\n", absolute, std::nullopt},
      {"1e400\n", "-1e400\n", absolute,
       "token 1 (line 1): expected \"1e400\", got \"-1e400\", off by inf, beyond the tolerance"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_token_difference(c.expected, c.got, c.tolerance), c.difference) << c.expected << "|" << c.got;
  }
}

}  // namespace
