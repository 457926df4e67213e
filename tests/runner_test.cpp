// The problem-set runner end to end, on tiny test sets written here: the
// real programs pass; every verdict comes out on purpose from a faulty
// stand-in program (tests/standins/), and the manifest's expectation is
// enforced both ways; stress finds, shrinks and saves a failing input;
// export writes the judges' layout; non-deterministic generators and broken
// manifests stop the run. Also the line diff of the checks as a unit.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checks.h"
#include "manifest.h"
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
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "runner_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    tasks_ = dir_ / "tasks";
    report_ = dir_ / "report";
    fs::create_directories(tasks_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void manifest(const std::string& name, const std::string& text) {
    fs::create_directories(tasks_ / name);
    std::ofstream(tasks_ / name / "task.txt") << text;
  }

  run_result runner(std::vector<std::string> args) {
    std::vector<std::string> all = {"--tasks", tasks_.string(), "--report", report_.string(),
                                    "--jobs", "2"};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(program_path("runner"), all);
  }

  fs::path dir_, tasks_, report_;
};

const char* kMexHeader =
    "time_limit 0.5\nmemory_limit 64\nformat sequence\ncheck mex\n";
const char* kRoomyMexHeader =
    "time_limit 5\nmemory_limit 64\nformat sequence\ncheck mex\n";
const char* kCircleHeader =
    "time_limit 0.5\nmemory_limit 64\nformat circle\ncheck judge\njudge circle_judge --limit=400\n";

TEST_F(Runner, RealProgramsPassATinySet) {
  manifest("root_report",
           "time_limit 2\nmemory_limit 256\nformat children_list\ncheck root\n"
           "program root_report\ntest pathtree_maker -n 1 1\ntest pathtree_maker -n 50 2\n");
  manifest("region_split",
           "time_limit 2\nmemory_limit 256\nformat coloured_tree\ncheck region\n"
           "program region_split\ntest tree_gen -n 1 -shape random -colours 2 1\n"
           "test tree_gen -n 12 -shape random -colours 3 2\ntest tree_gen -n 300 -shape path -colours 2 3\n");
  manifest("queue_rows",
           "time_limit 2\nmemory_limit 256\nformat queue_script\ncheck model\n"
           "program queue_rows\ntest script_gen -n 50 -initial 5 -shape mixed 1\n");
  manifest("mex_scan", std::string(kMexHeader) +
                           "program mex_scan\ntest sequence_gen -n 1 -shape random -max 1000 1\n"
                           "test sequence_gen -n 40 -shape small 2\n");
  manifest("circle_seek", std::string(kCircleHeader) +
                              "program circle_seek\nprogram circle_seek_fixed\n"
                              "test circle_gen -n 1 -shape deep 1\n");
  manifest("bitonic_count",
           "time_limit 2\nmemory_limit 256\nformat sequence\ncheck agree\n"
           "program bitonic_count\nprogram bitonic_enum\n"
           "test sequence_gen -n 12 -shape random -max 1000 1\ntest sequence_gen -n 3000 -shape random -max 1000 2\n"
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
    ASSERT_GE(words.size(), 3u) << row.program << "\n" << r.out;
    EXPECT_EQ(words[2], row.passed) << row.program;
  }
  // The circle rows end with the query counts of the two strategies.
  EXPECT_EQ(table_row(r.out, "circle_seek", "circle_seek").back(), "90") << r.out;
  EXPECT_EQ(table_row(r.out, "circle_seek", "circle_seek_fixed").back(), "400") << r.out;
  EXPECT_NE(r.out.find("1 skipped"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;
  const std::string summary = slurp_file(report_ / "summary.md");
  EXPECT_NE(summary.find("| mex_scan | mex_scan | 2/2 |"), std::string::npos) << summary;
  EXPECT_TRUE(fs::exists(report_ / "mex_scan.mex_scan.svg"));
}

TEST_F(Runner, EveryVerdictOnPurposeAndExpectationsHoldBothWays) {
  struct Case { std::string program, header, verdict, detail; };
  const std::vector<Case> cases = {
      {"standin_wrong", kMexHeader, "WA", "line 1: expected \"0\", got \"-7\""},
      {"standin_crash", kMexHeader, "RE", "killed by signal 6 (ABRT)"},
      {"standin_exit", kMexHeader, "RE", "exit status 3"},
      {"standin_sleep", kMexHeader, "TL", "of real time"},
      {"standin_spin", kMexHeader, "TL", "of CPU"},
      // Touching 200 MiB takes this machine most of a second in page faults.
      {"standin_hog", kRoomyMexHeader, "ML", "MiB at the peak"},
      {"standin_silent_asker", kCircleHeader, "TL", "of real time"},
      {"standin_chatty_asker", kCircleHeader, "PE", "queries"},
      {"standin_bad_line", kCircleHeader, "PE", "hello"},
  };
  for (const Case& c : cases) {
    const bool circle = c.header == kCircleHeader;
    const std::string test = circle ? "test circle_gen -n 1 -shape deep 1\n"
                                    : "test sequence_gen -n 1 -shape equal -max 0 1\n";
    manifest("t", c.header + "program " + c.program + "\n" + test);
    run_result r = runner({});
    EXPECT_EQ(r.exit_code, 1) << c.program << "\n" << r.out << r.err;
    const std::string failure = "t/01 " + c.program + ": " + c.verdict + ", expected OK";
    EXPECT_NE(r.out.find(failure), std::string::npos) << failure << "\n" << r.out;
    EXPECT_NE(r.out.find(c.detail), std::string::npos) << c.detail << "\n" << r.out;
    EXPECT_NE(r.out.find("  regenerate: "), std::string::npos) << r.out;

    manifest("t", c.header + "program " + c.program + "\n" + test + "expect " + c.program + " " +
                      c.verdict + "\n");
    r = runner({});
    EXPECT_EQ(r.exit_code, 0) << c.program << "\n" << r.out << r.err;
  }
}

TEST_F(Runner, AnExpectedFailureThatPassesFailsTheRun) {
  manifest("t", std::string(kMexHeader) +
                    "program mex_scan\ntest sequence_gen -n 5 -shape random -max 1000 1\nexpect mex_scan TL\n");
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("t/01 mex_scan: OK, expected TL: the manifest no longer holds"),
            std::string::npos)
      << r.out;
}

TEST_F(Runner, StressFindsShrinksAndSavesAFailingInput) {
  manifest("t", std::string(kMexHeader) +
                    "program mex_scan\nprogram standin_wrong\ntest sequence_gen -n 1 -shape random -max 1000 1\n"
                    "stress sequence_gen -n 9 -shape small\n");
  run_result r = runner({"--stress", "t", "--seconds", "20"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("stress t: standin_wrong gets WA on random test 1"), std::string::npos)
      << r.out;
  const fs::path saved = report_ / "stress-t.txt";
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

TEST_F(Runner, StressWithoutADisagreementEndsWhenTheTimeIsUp) {
  // standin_wrong fails every test, but only mex_scan's failures count.
  manifest("t", std::string(kMexHeader) +
                    "program mex_scan\nprogram standin_wrong\n"
                    "test sequence_gen -n 1 -shape random -max 1000 1\n"
                    "stress sequence_gen -n 9 -shape small\nstress sequence_gen -n 5 -shape random -max 1000\n");
  run_result r = runner({"--stress", "t", "mex_scan", "--seconds", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("random tests in 1 s, mex_scan passed"), std::string::npos) << r.out;
  r = runner({"--stress", "t", "mex_scn", "--seconds", "1"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("mex_scn is not a program of t"), std::string::npos) << r.err;
}

TEST_F(Runner, ExportWritesTestsAndAnswersInTheJudgesLayout) {
  manifest("t", std::string(kMexHeader) +
                    "program mex_scan\ntest sequence_gen -n 3 -shape small 1\n"
                    "test sequence_gen -n 20 -shape small 2\n");
  const fs::path out = dir_ / "export";
  run_result r = runner({"--export", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  for (const char* number : {"01", "02"}) {
    const std::string test = slurp_file(out / "t" / number);
    const std::string answer = slurp_file(out / "t" / (std::string(number) + ".a"));
    ASSERT_FALSE(test.empty());
    run_result m = run_program(program_path("mex_scan"), {}, {.input = test});
    EXPECT_EQ(m.out, answer) << number;
  }
  EXPECT_FALSE(fs::exists(out / "t" / "03"));
}

TEST_F(Runner, NonDeterministicGeneratorsAreCaught) {
  // A bin folder of its own: the real mex_scan beside a generator whose
  // output depends on its process number.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::create_symlink(program_path("mex_scan"), bin / "mex_scan");
  std::ofstream(bin / "pid_gen") << "#!/bin/sh\necho 1\necho $$\n";
  fs::permissions(bin / "pid_gen", fs::perms::owner_all);
  manifest("t", std::string(kMexHeader) + "program mex_scan\ntest pid_gen 1\n");
  run_result r = runner({"--bin", bin.string()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  r = runner({"--bin", bin.string(), "--check-deterministic"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("t/01: the generator is not deterministic"), std::string::npos) << r.err;
}

TEST_F(Runner, BrokenManifestsStopTheRun) {
  struct Case { std::string text, message; };
  const std::vector<Case> cases = {
      {"time_limit 0\n", ":1: time_limit must be a positive number of seconds"},
      {"memory_limit 1.5\n", ":1: memory_limit must be a positive whole number of MiB"},
      {"colour red\n", ":1: unknown entry 'colour'"},
      {"format sequence\nexpect mex_scan TL\n", ":2: 'expect' must follow a test"},
      {std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 1 1\nexpect other TL\n",
       ":7: 'other' is not a program of this task"},
      {std::string(kMexHeader) + "program mex_scan\ntest sequence_gen -n 1 1\nexpect mex_scan XX\n",
       ":7: unknown verdict 'XX'"},
      {"time_limit 1\nmemory_limit 1\nformat sequence\ncheck mex\nprogram mex_scan\n", ": no test"},
      {"time_limit 1\nmemory_limit 1\nformat sequence\ncheck mex\ntest x\n", ": no program"},
      {"time_limit 1\nmemory_limit 1\nformat tree\ncheck mex\nprogram p\ntest x\n", ": unknown format tree"},
      {"time_limit 1\nmemory_limit 1\nformat sequence\ncheck all\nprogram p\ntest x\n", ": unknown check all"},
      {std::string(kMexHeader) + "program mex_scan\ntest no_such_gen 1\n", "cannot run"},
      {std::string(kMexHeader) + "program mex_scan\ntest tree_gen -n 3 -shape path -colours 2 1\n",
       "t/01: not a valid test"},
  };
  for (const Case& c : cases) {
    manifest("t", c.text);
    run_result r = runner({});
    EXPECT_EQ(r.exit_code, 2) << c.text;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.text << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("runner: ", 0), 0u) << r.err;
  }
}

TEST(RunnerChecks, FirstDifference) {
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
    EXPECT_EQ(first_difference(c.expected, c.got), c.difference) << c.expected << "|" << c.got;
  }
}

}  // namespace
