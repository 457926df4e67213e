// region_check end to end: the verdict (exit status and its one line) for a
// table of outputs against one small tree, partitions inside and outside the
// family of one run per topmost region, the group count against ANSWER's
// both ways, a malformed or invalid ANSWER, the checker's own failures, and
// fuzzing with truncated, mutated and random outputs, which must always end
// in a verdict. Then the judge package's form (INPUT ANSWER FEEDBACK_DIR <
// OUTPUT): the same verdicts as 42, 43 or 3, the line in judgemessage.txt,
// and the form chosen only by a folder in the third place.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// Regions {1, 2} colour 1, {3, 5} colour 2, {4} colour 3, {6} colour 1, {7}
// colour 4; edges 1-2, 2-3, 1-4, 3-5, 4-6, 6-7.
const std::string kTree = "7\n1 1 2 3 2 1 4\n1 2\n2 3\n1 4\n3 5\n4 6\n6 7\n";
const std::string kValid = "3\n4 1 2 3 5 \n2 4 6 \n1 7 \n";

std::string write_file(const std::string& name, const std::string& text) {
  // Test cases run in parallel processes: each gets files of its own.
  std::string path = testing::TempDir() + "region_check_" +
                     testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// kValid is a least partition of kTree: the ANSWER for it.
run_result check(const std::string& input, const std::string& output,
                 const std::string& answer = kValid) {
  return run_program(program_path("region_check"),
                     {write_file("input.txt", input), write_file("output.txt", output),
                      write_file("answer.txt", answer)});
}

struct Case {
  std::string output;
  int code;
  std::string err;
  std::string answer = kValid;
};

void expect_verdicts(const std::string& input, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    run_result r = check(input, c.output, c.answer);
    EXPECT_EQ(r.exit_code, c.code) << c.output << "against ANSWER " << c.answer;
    EXPECT_EQ(r.err, c.err) << c.output << "against ANSWER " << c.answer;
    EXPECT_EQ(r.out, "") << c.output;
  }
}

TEST(RegionCheck, Verdicts) {
  expect_verdicts(kTree, {
      {kValid, 0, "ok: 7 vertices in 3 groups\n"},
      {"3 1 7 2 6 4 4 5 3 2 1", 0, "ok: 7 vertices in 3 groups\n"},  // any order, any spacing
      {"5\n2 1 2\n2 3 5\n1 4\n1 6\n1 7\n", 0, "ok: 7 vertices in 5 groups\n",
       "5\n1 7\n1 4\n1 6\n2 3 5\n2 1 2\n"},  // ANSWER's count is what counts
      {"4\n3 1 2 3\n1 5\n2 4 6\n1 7\n", 1,
       "wrong answer: vertices 3 and 5 share a region but not a group\n"},
      {"2\n6 1 2 3 5 4 6\n1 7\n", 1, "wrong answer: group 1 holds more than two colours\n"},
      {"3\n4 1 2 3 5\n2 4 7\n1 6\n", 1, "wrong answer: group 2 is not connected\n"},
      {"3\n4 1 2 3 5\n2 4 6\n2 7 7\n", 1, "wrong answer: vertex 7 appears again in group 3\n"},
      {"3\n4 1 2 3 5\n2 4 6\n1 6\n", 1, "wrong answer: vertex 6 appears again in group 3\n"},
      {"2\n4 1 2 3 5\n2 4 6\n", 1, "wrong answer: vertex 7 is in no group\n"},
      {"4\n4 1 2 3 5\n2 4 6\n0\n1 7\n", 1, "wrong answer: group 3 is empty\n"},
      {"", 2, "malformed output: the output ends before the group count\n"},
      {"3\n4 1 2 3 5\n2 4", 2, "malformed output: the output ends before vertex 2 of group 2\n"},
      {"3\n4 1 2 3 5\n2 4 6\n", 2, "malformed output: the output ends before the size of group 3\n"},
      {"x", 2, "malformed output: the group count is not a decimal integer\n"},
      {std::string("3\0", 2), 2, "malformed output: the group count is not a decimal integer\n"},
      {"3\n4 1 2 3 5\n2 4 6\n1 0x7\n", 2,
       "malformed output: vertex 1 of group 3 is not a decimal integer\n"},
      {"1\n7 1 2 3 4 5 6 7.0\n", 2,
       "malformed output: vertex 7 of group 1 is not a decimal integer\n"},
      {kValid + "8\n", 2, "malformed output: tokens follow the last group\n"},
      {"3\n4 1 2 3 5\n2 4 6\n1 8\n", 2, "malformed output: vertex 1 of group 3 is 8, outside 1 to 7\n"},
      {"3\n4 1 2 3 0\n", 2, "malformed output: vertex 4 of group 1 is 0, outside 1 to 7\n"},
      {"8\n", 2, "malformed output: the group count is 8, outside 0 to 7\n"},
      {"-1\n", 2, "malformed output: the group count is -1, outside 0 to 7\n"},
      {"1\n99999999999999999999 1\n", 2,
       "malformed output: the size of group 1 is 99999999999999999999, outside 0 to 7\n"},
      {"1\n-" + std::string(100, '9') + "\n", 2,
       "malformed output: the size of group 1 is -9999999999999999999..., outside 0 to 7\n"},
  });
  expect_verdicts("0\n", {
      {"0\n", 0, "ok: 0 vertices in 0 groups\n", "0\n"},
      {"1\n0\n", 2, "malformed output: the group count is 1, outside 0 to 0\n", "0\n"},
  });
}

// The children that join a topmost region must come from one run of its
// children (ordered by their own vertex; the parent's place among them does
// not split a run); below it, any child of the right colour may join.
TEST(RegionCheck, OneRunPerTopmostRegion) {
  struct RunCase { const char* what; std::string input, output, answer; int code; std::string err; };
  const std::string star = "4\n1 2 3 2\n1 2\n1 3\n1 4\n";
  const std::string two_runs =
      "wrong answer: group 1 takes vertices 2 and 4 into the region of vertex 1 from two runs of "
      "its children\n";
  const std::vector<RunCase> cases = {
      {"equal colours in two runs", star, "2\n3 1 2 4\n1 3\n", "3\n2 1 2\n1 3\n1 4\n", 1, two_runs},
      {"the same with colours 0, -1 and INT_MIN", "4\n0 -1 -2147483648 -1\n1 2\n1 3\n1 4\n",
       "2\n3 4 2 1\n1 3\n", "3\n2 1 4\n1 3\n1 2\n", 1, two_runs},
      {"one of the two runs joins", star, "3\n2 1 4\n1 3\n1 2\n", "3\n2 1 2\n1 3\n1 4\n", 0,
       "ok: 4 vertices in 3 groups\n"},
      // Region {2}'s children 3, 5 (colour 3) and 4 (colour 1) form three
      // runs; region {2} is topmost in its group.
      {"a topmost region below the root", "5\n1 2 3 1 3\n1 2\n2 3\n2 4\n2 5\n",
       "3\n1 1\n3 2 3 5\n1 4\n", "3\n3 1 2 4\n1 3\n1 5\n", 1,
       "wrong answer: group 2 takes vertices 3 and 5 into the region of vertex 2 from two runs of "
       "its children\n"},
      // The topmost region {1, 6} is named by its smallest vertex; its
      // children 2 and 5 (colour 2) stand apart, 3 (colour 3) between them.
      {"a topmost region of two vertices", "6\n1 2 3 4 2 1\n6 2\n1 3\n3 4\n6 5\n1 6\n",
       "3\n4 6 1 2 5\n1 3\n1 4\n", "3\n3 1 6 2\n2 3 4\n1 5\n", 1,
       "wrong answer: group 1 takes vertices 2 and 5 into the region of vertex 1 from two runs of "
       "its children\n"},
      // Region {3}, entered from vertex 5, has children 4 and 6 (colour 3);
      // its parent's vertex 5 lies between them in number.
      {"the parent does not split a run", "6\n1 4 2 3 1 3\n1 2\n1 5\n5 3\n3 4\n3 6\n",
       "2\n3 1 2 5\n3 3 4 6\n", "2\n3 3 6 4\n3 5 2 1\n", 0, "ok: 6 vertices in 2 groups\n"},
      // Children 3, 4 (colour 2) and 5 (colour 3) of region {1, 2}: ordered by
      // the parent's side (1, 1, 2) they would be 4, 5, 3, two runs of colour 2.
      {"children ordered by their own vertex", "5\n1 1 2 2 3\n1 5\n1 4\n1 2\n2 3\n",
       "2\n4 1 2 3 4\n1 5\n", "2\n4 4 3 2 1\n1 5\n", 0, "ok: 5 vertices in 2 groups\n"},
      // Vertex 2 is in its parent's group: its children 3 and 5, of the
      // root's colour, join from two runs.
      {"below the top any run of the right colour", "5\n1 2 1 3 1\n1 2\n2 3\n2 4\n2 5\n",
       "2\n4 1 2 3 5\n1 4\n", "2\n4 5 3 2 1\n1 4\n", 0, "ok: 5 vertices in 2 groups\n"},
      {"the run rule holds for ANSWER too", star, "3\n2 1 2\n1 3\n1 4\n", "2\n3 1 2 4\n1 3\n", 3,
       "fail: ANSWER is not a valid partition: group 1 takes vertices 2 and 4 into the region of "
       "vertex 1 from two runs of its children\n"},
  };
  for (const RunCase& c : cases) {
    run_result r = check(c.input, c.output, c.answer);
    EXPECT_EQ(r.exit_code, c.code) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

// OUTPUT's count against ANSWER's: more is a wrong answer; fewer, for a valid
// OUTPUT, is the reference's fault.
TEST(RegionCheck, ComparesTheCountWithAnswer) {
  const std::string five = "5\n2 1 2\n2 3 5\n1 4\n1 6\n1 7\n";
  expect_verdicts(kTree, {
      {five, 1, "wrong answer: 5 groups, but the answer has 3\n"},
      {kValid, 3, "fail: OUTPUT has 3 groups, fewer than ANSWER's 5: the answer is not the least\n",
       five},
      {"3\n4 5 3 1 2\n2 6 4\n1 7\n", 0, "ok: 7 vertices in 3 groups\n"},
      // Another least partition: {1, 2, 4, 6}, {3, 5}, {7}.
      {"3\n4 1 2 4 6\n2 3 5\n1 7\n", 0, "ok: 7 vertices in 3 groups\n"},
      // Not a valid partition, whatever the count: the partition is judged first.
      {"1\n7 1 2 3 4 5 6 7\n", 1, "wrong answer: group 1 holds more than two colours\n"},
  });
}

// A malformed or invalid ANSWER is the checker's failure, whatever OUTPUT is.
TEST(RegionCheck, FailsOnABrokenAnswer) {
  const std::string malformed = "fail: ANSWER is malformed: ";
  const std::string invalid = "fail: ANSWER is not a valid partition: ";
  struct AnswerCase { std::string answer, err; };
  const std::vector<AnswerCase> answers = {
      {"", malformed + "the answer ends before the group count\n"},
      {"3\n4 1 2 3 5\n2 4", malformed + "the answer ends before vertex 2 of group 2\n"},
      {"x", malformed + "the group count is not a decimal integer\n"},
      {kValid + "1\n", malformed + "tokens follow the last group\n"},
      {"3\n4 1 2 3 5\n2 4 6\n1 8\n", malformed + "vertex 1 of group 3 is 8, outside 1 to 7\n"},
      {"2\n4 1 2 3 5\n2 4 6\n", invalid + "vertex 7 is in no group\n"},
      {"3\n4 1 2 3 5\n2 4 7\n1 6\n", invalid + "group 2 is not connected\n"},
      {"2\n6 1 2 3 5 4 6\n1 7\n", invalid + "group 1 holds more than two colours\n"},
      {"4\n3 1 2 3\n1 5\n2 4 6\n1 7\n", invalid + "vertices 3 and 5 share a region but not a group\n"},
      {"4\n4 1 2 3 5\n2 4 6\n0\n1 7\n", invalid + "group 3 is empty\n"},
  };
  for (const std::string& output : {kValid, std::string("x"), std::string("")}) {
    for (const AnswerCase& c : answers) {
      run_result r = check(kTree, output, c.answer);
      EXPECT_EQ(r.exit_code, 3) << c.answer;
      EXPECT_EQ(r.err, c.err) << c.answer;
    }
  }
}

const std::string kUsage =
    "fail: usage: region_check INPUT OUTPUT ANSWER, or INPUT ANSWER FEEDBACK_DIR < OUTPUT\n";

TEST(RegionCheck, FailsWhenItCannotGoOn) {
  const std::string output = write_file("fail_output.txt", kValid);
  struct ArgsCase { std::vector<std::string> args; std::string err; };
  const std::vector<ArgsCase> cases = {
      {{}, kUsage},
      {{"a", "b"}, kUsage},
      {{"/nonexistent/input", output, output}, "fail: cannot read INPUT /nonexistent/input\n"},
      {{write_file("fail_input.txt", kTree), "/nonexistent/output", output},
       "fail: cannot read OUTPUT /nonexistent/output\n"},
      {{write_file("fail_input.txt", kTree), output, "/nonexistent/answer"},
       "fail: cannot read ANSWER /nonexistent/answer\n"},
      // A folder opens but cannot be read: the same fail, not an exception.
      {{testing::TempDir(), output, output}, "fail: cannot read INPUT " + testing::TempDir() + "\n"},
      {{write_file("fail_input.txt", kTree), testing::TempDir(), output},
       "fail: cannot read OUTPUT " + testing::TempDir() + "\n"},
  };
  for (const ArgsCase& c : cases) {
    run_result r = run_program(program_path("region_check"), c.args);
    EXPECT_EQ(r.signal, 0) << c.err;
    EXPECT_EQ(r.exit_code, 3) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  struct InputCase { std::string input, err; };
  const std::vector<InputCase> inputs = {
      {"-3\n", "fail: INPUT: no vertex count n >= 0\n"},
      {"3\n1 2\n", "fail: INPUT: a colour is missing\n"},
      {"3\n1 2 3\n1 2\n", "fail: INPUT: an edge is missing or names no vertex\n"},
      {"3\n1 2 3\n1 2\n2 4\n", "fail: INPUT: an edge is missing or names no vertex\n"},
      {"3\n1 2 3\n1 2\n2 1\n", "fail: INPUT: the edges do not form a tree\n"},
  };
  for (const InputCase& c : inputs) {
    run_result r = check(c.input, kValid);
    EXPECT_EQ(r.exit_code, 3) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// Whatever the output holds, the checker ends with a verdict of its own: no
// signal, status 0 to 2, one line that starts with the status's word.
void expect_some_verdict(const std::string& output) {
  static const char* const prefix[] = {"ok: ", "wrong answer: ", "malformed output: "};
  run_result r = check(kTree, output);
  ASSERT_EQ(r.signal, 0) << output;
  ASSERT_TRUE(r.exit_code >= 0 && r.exit_code <= 2) << r.exit_code << " for " << output;
  EXPECT_EQ(r.err.rfind(prefix[r.exit_code], 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(RegionCheck, SurvivesAnyOutput) {
  for (std::size_t length = 0; length < kValid.size(); ++length) {
    expect_some_verdict(kValid.substr(0, length));
  }
  std::mt19937 rng(12345);
  const std::vector<std::string> pieces = {"0", "1", "7", "8", "-1", "-0", "+2", "2147483648",
                                           "18446744073709551617", "x", "1e3", "\n", " ", "\t",
                                           std::string(1, '\0'), "\xff", "3 4 1 2 3 5"};
  for (int round = 0; round < 30; ++round) {
    std::string output;
    int tokens = static_cast<int>(rng() % 20);
    for (int t = 0; t < tokens; ++t) output += pieces[rng() % pieces.size()] + " ";
    expect_some_verdict(output);
  }
  for (int round = 0; round < 15; ++round) {
    std::string output;
    int length = static_cast<int>(rng() % 64);
    for (int i = 0; i < length; ++i) output += static_cast<char>(rng() % 256);
    expect_some_verdict(output);
  }
}

// The package's form: a feedback folder of the test's own, OUTPUT on
// standard input.
class RegionCheckPackage : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "region_check_package_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  run_result check(const std::string& input, const std::string& answer, const std::string& output,
                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {write_file("input.txt", input),
                                     write_file("answer.txt", answer), dir_};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_program(program_path("region_check"), args, {.input = output});
  }
  std::string judge_message() const {
    std::ifstream in(dir_ + "/judgemessage.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
};

// Every verdict of the checker's own form, as the package's status; the
// line on standard error is also the judge message.
TEST_F(RegionCheckPackage, Verdicts) {
  const std::string five = "5\n2 1 2\n2 3 5\n1 4\n1 6\n1 7\n";
  struct PackageCase { std::string output, answer; int code; std::string err; };
  const std::vector<PackageCase> cases = {
      {kValid, kValid, 42, "ok: 7 vertices in 3 groups\n"},
      {"3 1 7 2 6 4 4 5 3 2 1", kValid, 42, "ok: 7 vertices in 3 groups\n"},
      {five, kValid, 43, "wrong answer: 5 groups, but the answer has 3\n"},
      {"2\n6 1 2 3 5 4 6\n1 7\n", kValid, 43, "wrong answer: group 1 holds more than two colours\n"},
      {"", kValid, 43, "malformed output: the output ends before the group count\n"},
      {kValid + "8\n", kValid, 43, "malformed output: tokens follow the last group\n"},
      {kValid, five, 3, "fail: OUTPUT has 3 groups, fewer than ANSWER's 5: the answer is not the least\n"},
      {kValid, "x", 3, "fail: ANSWER is malformed: the group count is not a decimal integer\n"},
  };
  for (const PackageCase& c : cases) {
    std::filesystem::remove(dir_ + "/judgemessage.txt");
    run_result r = check(kTree, c.answer, c.output);
    EXPECT_EQ(r.exit_code, c.code) << c.output;
    EXPECT_EQ(r.err, c.err) << c.output;
    EXPECT_EQ(r.out, "") << c.output;
    EXPECT_EQ(judge_message(), c.err) << c.output;
  }
  run_result r = check("3\n1 2 3\n1 2\n2 1\n", kValid, kValid);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(judge_message(), "fail: INPUT: the edges do not form a tree\n");
}

// The third argument decides the form: a folder, the package's; a file, the
// checker's own, whose statuses stay 0 to 3.
TEST_F(RegionCheckPackage, ChosenOnlyByAFolderInThirdPlace) {
  const std::string input = write_file("input.txt", kTree), valid = write_file("valid.txt", kValid);
  run_result r = run_program(program_path("region_check"), {input, valid, dir_}, {.input = kValid});
  EXPECT_EQ(r.exit_code, 42) << r.err;
  EXPECT_EQ(judge_message(), "ok: 7 vertices in 3 groups\n");
  // With a file third, OUTPUT is the second argument: standard input ("x")
  // is not read.
  r = run_program(program_path("region_check"), {input, valid, valid}, {.input = "x"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // A wrong answer in each form: 1 in the checker's own, 43 in the package's.
  const std::string wrong = write_file("wrong.txt", "1\n7 1 2 3 4 5 6 7\n");
  r = run_program(program_path("region_check"), {input, wrong, valid});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  r = run_program(program_path("region_check"), {input, valid, dir_}, {.input = "1\n7 1 2 3 4 5 6 7\n"});
  EXPECT_EQ(r.exit_code, 43) << r.err;
}

TEST_F(RegionCheckPackage, FailsOnBadArgumentsAndUnreadableInputs) {
  // Words after the folder are the judges' own (the package's flags, the
  // comparison words of answer-file checks): ignored, whatever the verdict.
  run_result r = check(kTree, kValid, kValid, {"case_sensitive", "space_change_sensitive"});
  EXPECT_EQ(r.exit_code, 42) << r.err;
  r = check(kTree, kValid, "x\n", {"--flag"});
  EXPECT_EQ(r.exit_code, 43) << r.err;
  // Too few arguments for either form: the usage line.
  r = run_program(program_path("region_check"), {write_file("input.txt", kTree), dir_});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, kUsage);
  // Unreadable files, and standard input a folder: fails, never a signal.
  struct ArgsCase { std::vector<std::string> args; std::string err; };
  const std::string valid = write_file("valid.txt", kValid);
  const std::vector<ArgsCase> cases = {
      {{"/nonexistent/input", valid, dir_}, "fail: cannot read INPUT /nonexistent/input\n"},
      {{write_file("input.txt", kTree), "/nonexistent/answer", dir_},
       "fail: cannot read ANSWER /nonexistent/answer\n"},
      {{write_file("input.txt", kTree), dir_, dir_}, "fail: cannot read ANSWER " + dir_ + "\n"},
  };
  for (const ArgsCase& c : cases) {
    r = run_program(program_path("region_check"), c.args, {.input = kValid});
    EXPECT_EQ(r.signal, 0) << c.err;
    EXPECT_EQ(r.exit_code, 3) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(judge_message(), c.err);
  }
  r = run_program("/bin/sh", {"-c", "exec \"$0\" \"$1\" \"$2\" \"$3\" < \"$3\"",
                              program_path("region_check"), write_file("input.txt", kTree), valid,
                              dir_});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, "fail: cannot read OUTPUT on standard input: Is a directory\n");
  // No judge message can be written (its name is taken by a folder): a fail
  // whatever the verdict, with that reason alone.
  std::filesystem::remove(dir_ + "/judgemessage.txt");
  std::filesystem::create_directory(dir_ + "/judgemessage.txt");
  r = check(kTree, kValid, kValid);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, "fail: cannot write " + dir_ + "/judgemessage.txt\n");
}

// Any bytes on standard input end in 42 or 43 with one line.
TEST_F(RegionCheckPackage, AnyOutputEndsIn42Or43) {
  std::mt19937 rng(777);
  for (int round = 0; round < 20; ++round) {
    std::string output = kValid;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) output[rng() % output.size()] = static_cast<char>(rng() % 256);
    run_result r = check(kTree, kValid, output);
    ASSERT_EQ(r.signal, 0) << output;
    EXPECT_TRUE(r.exit_code == 42 || r.exit_code == 43) << r.exit_code << " for " << output;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(judge_message(), r.err);
  }
}

}  // namespace
