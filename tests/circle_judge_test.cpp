// circle_judge end to end on scripted program lines: replies, verdicts and
// exit codes, the RESULT file, the query limit, malformed lines, end of
// input, infinite and NaN answers, and failures of the judge itself.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own directory with a valid
// test file. The result file does not exist until a judge run creates it.
class CircleJudge : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and it
    // holds the real directory name only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "circle_judge.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    test_ = (dir_ / "test").string();
    result_ = (dir_ / "result").string();
    write(test_, "3 4 10\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a judge can be started on it. Earlier contents are replaced.
  static void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  // A file that cannot be opened reads as an empty string, so a missing result shows up as a
  // failed prefix check.
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The whole dialogue is fixed before the judge starts, so a script cannot react to replies.
  run_result judge(std::vector<std::string> args, const std::string& lines) {
    return run_program(program_path("circle_judge"), args, {.input = lines});
  }

  std::filesystem::path dir_;
  std::string test_, result_;
};

// The origin is at distance 5 from (3, 4), inside radius 10, so each of these queries earns a YES
// and pairs with one line of yeses().
std::string queries(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "? 0.0000000000 0.0000000000\n";
  return s;
}

std::string yeses(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "YES\n";
  return s;
}

// Circle (3, 4), radius 10, unless the flags say otherwise.
TEST_F(CircleJudge, Verdicts) {
  struct Case {
    std::vector<std::string> flags;
    std::string lines, out;
    int exit_code;
    std::string verdict;
  };
  // The tolerance applies to each coordinate, not to the distance: (3.5, 3.5) is off by 0.5 on
  // both axes and passes at 0.5, although it lies about 0.707 away. The answer line does not count
  // toward the limit, so two queries and an answer fit --limit=2, while query 401 gets no reply
  // under the default.
  const std::vector<Case> cases = {
      // Strictly inside only: (13, 4) and (3, 14) lie on the circle.
      {{}, "? 3 4\n? 13 4\n? 3 14\n? 3 13.9999999999\n? -6.9999 4\n! 3.0005 3.9995\n",
       "YES\nNO\nNO\nYES\nYES\n", 0, "accepted"},
      {{}, "! 3.0011 4\n", "", 1, "wrong-answer"},
      {{}, "! 3 3.998\n", "", 1, "wrong-answer"},
      {{"--tolerance=0.5"}, "! 3.5 3.5\n", "", 0, "accepted"},  // inclusive
      {{"--tolerance", "0.25"}, "! 3.5 4\n", "", 1, "wrong-answer"},
      {{}, "! inf 4\n", "", 1, "wrong-answer"},
      {{}, "! 3 -inf\n", "", 1, "wrong-answer"},
      {{}, "! nan 4\n", "", 1, "wrong-answer"},
      {{}, "! 3 -nan\n", "", 1, "wrong-answer"},
      {{}, queries(400) + "! 3 4\n", yeses(400), 0, "accepted"},
      {{}, queries(401) + "! 3 4\n", yeses(400), 2, "protocol-violation"},
      {{"--limit=2"}, queries(2) + "! 3 4\n", yeses(2), 0, "accepted"},
      {{"--limit", "2"}, queries(3), yeses(2), 2, "protocol-violation"},
      {{"--limit=0"}, queries(1), "", 2, "protocol-violation"},
      {{}, "", "", 2, "protocol-violation"},
      {{}, "? 1 1\n", "YES\n", 2, "protocol-violation"},
      {{}, "? 1 1\n! 3 4", "YES\n", 2, "protocol-violation"},  // cut off inside a line
      {{}, std::string(5000, '?') + "\n", "", 2, "protocol-violation"},
      {{}, "? 1 1\n! 3 4\n? junk after the answer is not read\n", "YES\n", 0, "accepted"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.flags;
    args.push_back(test_);
    args.push_back(result_);
    run_result r = judge(args, c.lines);
    // Cutting the script at 60 characters keeps the 400-query and 5000-byte cases from flooding a
    // failure message.
    const std::string where = c.lines.substr(0, 60);
    EXPECT_EQ(r.exit_code, c.exit_code) << where;
    EXPECT_EQ(r.out, c.out) << where;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.err.rfind("circle_judge: " + c.verdict + ": ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const std::string result = read(result_);
    EXPECT_EQ(result.rfind("verdict " + c.verdict + "\nqueries ", 0), 0u) << result;
    EXPECT_NE(result.find("\nmessage "), std::string::npos) << result;
  }
}

TEST_F(CircleJudge, MalformedLines) {
  for (std::string line :
       {"", "?", "? 1", "?1 1", "? 1  1", "?  1 1", "? 1 1 ", "? 1 1 1", "? 1 x", "? x 1",
        "? 1,5 1", "? 1 1\r", " ? 1 1", "?\t1 1", "! 3 4 5", "!3 4", "# 1 1", "YES", "? 1 \n"}) {
    // The valid first query shows that the judge was answering before the bad line. The single YES
    // and the count of 1 then show that the bad line is not counted and the correct answer after
    // it is not accepted.
    run_result r = judge({test_, result_}, "? 0 0\n" + line + "\n! 3 4\n");
    EXPECT_EQ(r.exit_code, 2) << line;
    EXPECT_EQ(r.out, "YES\n") << line;
    EXPECT_EQ(r.err.rfind("circle_judge: protocol-violation: malformed line", 0), 0u) << r.err;
    EXPECT_EQ(read(result_).rfind("verdict protocol-violation\nqueries 1\n", 0), 0u) << line;
  }
}

TEST_F(CircleJudge, ResultFileAndStandardError) {
  run_result r = judge({test_, result_}, "? 3 4\n? 100 100\n! 3.00046 4.00003\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "YES\nNO\n");
  const std::string tail = " (2 queries)\n";
  // Without this guard the subtraction below would wrap around on a short message and substr would
  // throw.
  ASSERT_GE(r.err.size(), tail.size());
  EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << r.err;
  // The fields are read in file order: verdict, queries, error, message.
  std::istringstream result(read(result_));
  std::string key, verdict, message;
  long q = 0;
  long double error = 0;
  result >> key >> verdict;
  EXPECT_EQ(key + " " + verdict, "verdict accepted");
  result >> key >> q;
  EXPECT_EQ(key, "queries");
  EXPECT_EQ(q, 2);
  result >> key >> error;
  EXPECT_EQ(key, "error");
  // The error is the larger coordinate difference, max(0.00046, 0.00003). The Euclidean distance,
  // about 0.000461, would miss the 1e-9 margin.
  EXPECT_NEAR(static_cast<double>(error), 0.00046, 1e-9);
  result >> key;
  // The message contains spaces, so the rest of the line is taken whole.
  std::getline(result, message);
  EXPECT_EQ(key, "message");
  EXPECT_NE(message.find("3.00046 4.00003"), std::string::npos) << message;

  // Without RESULT the verdict is on standard error only.
  r = judge({test_}, "! 3 4\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err.rfind("circle_judge: accepted: ", 0), 0u) << r.err;

  // A NaN answer has a NaN error.
  r = judge({test_, result_}, "! 3 nan\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(read(result_).find("\nerror nan\n"), std::string::npos) << read(result_);
}

TEST_F(CircleJudge, FailuresOfTheJudgeItself) {
  const std::string bad = (dir_ / "bad").string();
  struct Case { std::string test_text; std::vector<std::string> args; };
  // Rows with an empty text test the arguments or paths; the others put a malformed circle in the
  // bad file, such as a radius that is zero, negative or infinite.
  const std::vector<Case> cases = {
      {"", {(dir_ / "missing").string()}},
      {"", {}},
      {"", {test_, result_, "extra"}},
      {"", {test_, (dir_ / "no" / "such" / "dir").string()}},
      {"", {"--limit=x", test_}},
      {"", {"--limit=-1", test_}},
      {"", {"--tolerance=-0.1", test_}},
      {"", {"--tolerance=nan", test_}},
      {"", {"--bogus", test_}},
      {"", {test_, "--limit"}},
      {"3 4", {bad}},
      {"3 4 0", {bad}},
      {"3 4 -1", {bad}},
      {"3 4 inf", {bad}},
      {"nan 4 10", {bad}},
      {"3 4 10 5", {bad}},
      {"a b c", {bad}},
  };
  for (const Case& c : cases) {
    write(bad, c.test_text);
    // The dialogue itself is correct, so exit code 3 and the empty output can come only from the
    // setup, and show that it fails before the first reply.
    run_result r = judge(c.args, "? 3 4\n! 3 4\n");
    const std::string where = c.test_text + " / " + (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(r.exit_code, 3) << where;
    EXPECT_EQ(r.out, "") << where;
    EXPECT_EQ(r.err.rfind("circle_judge: judge-failure: ", 0), 0u) << r.err;
  }
}

}  // namespace
