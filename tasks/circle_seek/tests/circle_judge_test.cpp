// circle_judge end to end on scripted program lines: replies, verdicts and
// exit codes, the RESULT file, the query limit, malformed lines, end of
// input, infinite and NaN answers, the tolerance at its bounds (a table, and
// random answers against exact decimal arithmetic), the verdict message, tests
// outside the circle format, and failures of the judge itself. Then the judge
// package's form (INPUT ANSWER FEEDBACK_DIR [options]): the same dialogue
// with statuses 42, 43 and 3, the line in judgemessage.txt, no RESULT file,
// and the form chosen only by a folder in the third place.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "circle.h"
#include "process.h"
#include "support/process.h"

namespace {

class CircleJudge : public ::testing::Test {
 protected:
  void SetUp() override {
    test_ = (dir_ / "test").string();
    result_ = (dir_ / "result").string();
    write(test_, "3 4 10\n");
  }

  static void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  run_result judge(std::vector<std::string> args, const std::string& lines) {
    return run_program(program_path("circle_judge"), args, {.input = lines});
  }

  const proc::temp_dir scratch_{"circle_judge"};
  const std::filesystem::path& dir_ = scratch_.path;
  std::string test_, result_;
};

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
      // An answer is accepted only with nothing after it, read to the end.
      {{}, "? 1 1\n! 3 4\n? output after the answer\n", "YES\n", 2, "protocol-violation"},
      {{}, "! 3 4\n\n", "", 2, "protocol-violation"},
      {{}, "! 3.0011 4\nmore\n", "", 1, "wrong-answer"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.flags;
    args.push_back(test_);
    args.push_back(result_);
    run_result r = judge(args, c.lines);
    const std::string where = c.lines.substr(0, 60);
    EXPECT_EQ(r.exit_code, c.exit_code) << where;
    EXPECT_EQ(r.out, c.out) << where;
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
  ASSERT_GE(r.err.size(), tail.size());
  EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << r.err;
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
  EXPECT_NEAR(static_cast<double>(error), 0.00046, 1e-9);
  result >> key;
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
  // `usage`: a wrong command line, the one failure followed by the usage line.
  struct Case { std::string test_text; std::vector<std::string> args; bool usage; };
  const std::vector<Case> cases = {
      {"", {(dir_ / "missing").string()}, false},
      {"", {dir_.string()}, false},  // a folder for INPUT: a read error, not an exception
      {"", {}, true},
      {"", {test_, result_, "extra"}, true},
      {"", {test_, (dir_ / "no" / "such" / "dir").string()}, false},
      {"", {"--limit=x", test_}, true},
      {"", {"--limit=-1", test_}, true},
      {"", {"--tolerance=-0.1", test_}, true},
      {"", {"--tolerance=nan", test_}, true},
      {"", {"--tolerance=1e-13", test_}, true},     // finer than 10^-12
      {"", {"--tolerance=1000000.1", test_}, true},  // above 10^6
      {"", {"--tolerance=.5", test_}, true},
      {"", {"--tolerance=1e", test_}, true},
      {"", {"--tolerance=0x1p-10", test_}, true},
      {"", {"--bogus", test_}, true},
      {"", {test_, "--limit"}, true},
      {"3 4", {bad}, false},
      {"3 4 0", {bad}, false},
      {"3 4 -1", {bad}, false},
      {"3 4 inf", {bad}, false},
      {"nan 4 10", {bad}, false},
      {"3 4 10 5", {bad}, false},
      {"a b c", {bad}, false},
  };
  for (const Case& c : cases) {
    write(bad, c.test_text);
    run_result r = judge(c.args, "? 3 4\n! 3 4\n");
    const std::string where = c.test_text + " / " + (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(r.signal, 0) << where;
    EXPECT_EQ(r.exit_code, 3) << where;
    EXPECT_EQ(r.out, "") << where;
    EXPECT_EQ(r.err.rfind("circle_judge: judge-failure: ", 0), 0u) << r.err;
    const std::size_t first_line = r.err.find('\n') + 1;
    EXPECT_EQ(r.err.substr(first_line).rfind("usage: circle_judge ", 0) == 0, c.usage) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.usage ? 2 : 1) << r.err;
  }
  run_result r = judge({dir_.string()}, "");
  EXPECT_EQ(r.err, "circle_judge: judge-failure: the test " + dir_.string() +
                       ": cannot read it: Is a directory\n");
}

// The tolerance is inclusive and decided exactly for decimal answers: each
// bound c +- T is accepted as text, and one unit of 10^-12 past it is not, in
// either coordinate and on either side, also where c and c +- T have no exact
// binary value.
TEST_F(CircleJudge, ToleranceAtItsBounds) {
  struct Case {
    std::string circle, tolerance, answer;
    bool accepted;
  };
  const std::string frac = "-123456.789012 0.000001 200000";
  const std::vector<Case> cases = {
      // (3, 4), T = 0.001: exactly at, just inside, just beyond, both signs.
      {"3 4 10", "0.001", "3.001 4", true},
      {"3 4 10", "0.001", "2.999 4", true},
      {"3 4 10", "0.001", "3 4.001", true},
      {"3 4 10", "0.001", "3 3.999", true},
      {"3 4 10", "0.001", "3.001 4.001", true},
      {"3 4 10", "0.001", "2.999 3.999", true},
      {"3 4 10", "0.001", "3.0009999999 4", true},
      {"3 4 10", "0.001", "3 3.9990000001", true},
      {"3 4 10", "0.001", "3.0010000001 4", false},
      {"3 4 10", "0.001", "2.9989999999 4", false},
      {"3 4 10", "0.001", "3 4.0010000001", false},
      {"3 4 10", "0.001", "3 3.9989999999", false},
      {"3 4 10", "0.001", "3.001000000001 4", false},
      {"3 4 10", "0.001", "2.998999999999 4", false},
      {"3 4 10", "0.001", "3 4.001000000001", false},
      {"3 4 10", "0.001", "3 3.998999999999", false},
      {"3 4 10", "0.001", "3.001 4.0010000001", false},  // one coordinate beyond is enough
      // Other spellings of the same value.
      {"3 4 10", "0.001", "3.001e0 +4.001", true},
      {"3 4 10", "0.001", "3.0010 4.00100000", true},
      // A centre with six decimals, near the origin and far from it.
      {frac, "0.001", "-123456.788012 0.001001", true},
      {frac, "0.001", "-123456.790012 -0.000999", true},
      {frac, "0.001", "-123456.788012000001 0.001000999999", true},
      {frac, "0.001", "-123456.790011999999 -0.000998999999", true},
      {frac, "0.001", "-123456.788012000001 0.001001000001", false},
      {frac, "0.001", "-123456.790012000001 0", false},
      {frac, "0.001", "-123456.788011999999 0", false},
      {frac, "0.001", "-123456.788012 -0.000999000001", false},
      {frac, "0.001", "-123456.788011 0", false},
      {"-499999.5 0 500000.4", "0.001", "-499999.499 0", true},
      {"-499999.5 0 500000.4", "0.001", "-499999.501 -0.001", true},
      {"-499999.5 0 500000.4", "0.001", "-499999.501000000001 0", false},
      {"-499999.5 0 500000.4", "0.001", "-499999.498999999999 0", false},
      // Other tolerances, down to none and to the finest step.
      {frac, "0", "-123456.789012 0.000001", true},
      {frac, "0", "-123456.789012000001 0.000001", false},
      {frac, "0", "-123456.789012 0.000000999999", false},
      {frac, "1e-12", "-123456.789011999999 0.000001000001", true},
      {frac, "1e-12", "-123456.789011999998 0.000001", false},
      {frac, "1E-9", "-123456.789011999 0.000001001", true},
      {frac, "0.000000001", "-123456.789011998999 0.000001", false},
      {"3 4 10", "0.5", "3.5 3.5", true},
      {"3 4 10", "5e-1", "2.5 4.5000000001", false},
      {"3 4 10", "1000000", "-999997 1000004", true},
      {"3 4 10", "1000000", "-999997.000000000001 4", false},
  };
  for (const Case& c : cases) {
    write(test_, c.circle + "\n");
    run_result r = judge({"--tolerance=" + c.tolerance, test_, result_}, "! " + c.answer + "\n");
    const std::string where = c.circle + " T=" + c.tolerance + ": ! " + c.answer;
    EXPECT_EQ(r.exit_code, c.accepted ? 0 : 1) << where << "\n" << r.err;
    EXPECT_EQ(read(result_).rfind(c.accepted ? "verdict accepted\n" : "verdict wrong-answer\n", 0),
              0u)
        << where;
  }
}

// Answers with 10 decimals, as the finders send them, a few units of 10^-10
// from the bounds of random centres: the verdict is that of exact integer
// arithmetic on the texts.
TEST_F(CircleJudge, ToleranceAgreesWithExactDecimals) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kAnswers = 40;
#else
  constexpr int kAnswers = 300;
#endif
  constexpr long long kTolerance = 10000000;  // 0.001 in units of 10^-10
  std::mt19937_64 gen(71);
  std::uniform_int_distribution<long long> coordinate(-999999999999, 999999999999);  // millionths
  std::uniform_int_distribution<long long> offset(-3, 3);
  // Texts of a count of 10^-10 with exactly 10 decimals.
  auto text = [](long long units) {
    const long long a = units < 0 ? -units : units;
    std::string frac = std::to_string(a % 10000000000);
    return (units < 0 ? "-" : "") + std::to_string(a / 10000000000) + "." +
           std::string(10 - frac.size(), '0') + frac;
  };
  int accepted = 0;
  for (int k = 0; k < kAnswers; ++k) {
    circle::test t;
    do {
      t.x = coordinate(gen) / 4;
      t.y = coordinate(gen) / 4;
      t.r = std::uniform_int_distribution<long long>(1, 999999999999)(gen);
    } while (circle::fault(t) != nullptr);
    write(test_, circle::write(t));
    long long dx = 0, dy = 0;
    for (long long* d : {&dx, &dy}) {
      const int kind = static_cast<int>(gen() % 3);  // near +T, near -T, anywhere inside
      *d = kind == 2 ? offset(gen) * 1000 : (kind == 0 ? 1 : -1) * kTolerance + offset(gen);
    }
    const long long ax = t.x * 10000 + dx, ay = t.y * 10000 + dy;
    const bool expected = std::max(std::abs(dx), std::abs(dy)) <= kTolerance;
    accepted += expected;
    run_result r = judge({test_, result_}, "! " + text(ax) + " " + text(ay) + "\n");
    ASSERT_EQ(r.exit_code, expected ? 0 : 1) << circle::write(t) << r.err;
  }
  EXPECT_GT(accepted, kAnswers / 4);
  EXPECT_LT(accepted, kAnswers * 3 / 4);
}

// The message shows the centre exactly as the test holds it, the answer as
// sent and the error to 12 decimals, so the error can be recomputed from it.
TEST_F(CircleJudge, VerdictMessage) {
  write(test_, "-123456.789012 0.000001 200000\n");
  run_result r = judge({test_, result_}, "! -123456.7880119999 0.00100000000\n");
  EXPECT_EQ(r.exit_code, 1);
  const std::string message =
      "answer -123456.7880119999 0.00100000000, centre -123456.789012 0.000001, error "
      "0.0010000001 beyond 0.001";
  EXPECT_EQ(r.err, "circle_judge: wrong-answer: " + message + " (0 queries)\n");
  EXPECT_EQ(read(result_),
            "verdict wrong-answer\nqueries 0\nerror 0.0010000001\nmessage " + message + "\n");

  write(test_, "3 4 10\n");
  r = judge({"--tolerance=1e-9", test_, result_}, "! 3.0000000005 4.000000001\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "circle_judge: accepted: answer 3.0000000005 4.000000001, centre 3.000000 4.000000, "
            "error 0.000000001 within 1e-9 (0 queries)\n");
  r = judge({test_, result_}, "! 1e300 -inf\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(read(result_).find("\nerror inf\n"), std::string::npos) << read(result_);
}

// A test outside the circle format is the judge's failure, reported with the
// validator's own message on one line, before any reply.
TEST_F(CircleJudge, TestsOutsideTheFormat) {
  const std::vector<std::string> texts = {
      "0 5 3\n",                   // the origin outside
      "0 3 3\n",                   // the origin on the boundary
      "3 4 5\n",                   // the origin on the boundary, off the axes
      "0 0 1000000\n",             // a ray leaves at 10^6
      "-999999.5 0 999999.5000001\n",  // 7 decimals
      "500000 0 500000.000001\n",  // |centre| + r just at the reach
      "3 4 0\n",
      "3 4 -1\n",
      "3 4\n",
      "",
      "3 4 10 5\n",
      "3 4 inf\n",
      "nan 4 10\n",
      "3.5e0 4 10\n",
      "-0 4 10\n",
      "03 4 10\n",
      "+3 4 10\n",
      "3. 4 10\n",
      "a b c\n",
  };
  for (const std::string& text : texts) {
    std::string expected;
    try {
      circle::parse(text);
      ADD_FAILURE() << "valid: " << text;
    } catch (const formats::format_error& e) {
      expected = e.what();
    }
    write(test_, text);
    std::filesystem::remove(result_);
    run_result r = judge({test_, result_}, "! 0 5\n");
    EXPECT_EQ(r.exit_code, 3) << text;
    EXPECT_EQ(r.out, "") << text;
    EXPECT_EQ(r.err, "circle_judge: judge-failure: the test " + test_ + ": " + expected + "\n");
    EXPECT_FALSE(std::filesystem::exists(result_)) << text;
  }
}

// The package's form, with the feedback folder dir_/feedback.
class CircleJudgePackage : public CircleJudge {
 protected:
  void SetUp() override {
    CircleJudge::SetUp();
    feedback_ = (dir_ / "feedback").string();
    std::filesystem::create_directory(feedback_);
  }
  // INPUT and ANSWER are both the test: the judge does not read ANSWER.
  run_result package(const std::vector<std::string>& options, const std::string& lines) {
    std::vector<std::string> args = {test_, test_, feedback_};
    args.insert(args.end(), options.begin(), options.end());
    return judge(args, lines);
  }
  std::string judge_message() const { return read(feedback_ + "/judgemessage.txt"); }

  std::string feedback_;
};

// The dialogue as in the judge's own form, the statuses the package's: 42
// accepted, 43 for a wrong answer or a protocol violation (end of input
// included); the verdict line both on standard error and in the feedback
// folder, which holds nothing else.
TEST_F(CircleJudgePackage, Verdicts) {
  struct Case {
    std::vector<std::string> options;
    std::string lines, out;
    int exit_code;
    std::string verdict;
  };
  const std::vector<Case> cases = {
      {{}, "? 3 4\n? 13 4\n! 3.0005 3.9995\n", "YES\nNO\n", 42, "accepted"},
      {{"--limit=400", "--tolerance=0.5"}, "! 3.5 3.5\n", "", 42, "accepted"},
      {{"--tolerance", "0.25"}, "! 3.5 4\n", "", 43, "wrong-answer"},
      {{}, "! 3.0011 4\n", "", 43, "wrong-answer"},
      {{}, "! nan 4\n", "", 43, "wrong-answer"},
      {{"--limit=2"}, queries(2) + "! 3 4\n", yeses(2), 42, "accepted"},
      {{"--limit=2"}, queries(3) + "! 3 4\n", yeses(2), 43, "protocol-violation"},
      {{}, queries(400) + "! 3 4\n", yeses(400), 42, "accepted"},
      {{}, queries(401), yeses(400), 43, "protocol-violation"},
      {{}, "? 1 1\n? 1  1\n! 3 4\n", "YES\n", 43, "protocol-violation"},
      {{}, "? 1 1\n", "YES\n", 43, "protocol-violation"},  // no answer line before the end
      {{}, "", "", 43, "protocol-violation"},
      {{}, "! 3 4\n! 3 4\n", "", 43, "protocol-violation"},  // output after the answer
      // The words judges pass after the folder are theirs, not the judge's.
      {{"case_sensitive", "space_change_sensitive"}, "! 3 4\n", "", 42, "accepted"},
      {{"case_sensitive", "--limit=1"}, queries(2) + "! 3 4\n", "YES\n", 43, "protocol-violation"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(feedback_ + "/judgemessage.txt");
    run_result r = package(c.options, c.lines);
    const std::string where = c.lines.substr(0, 60);
    EXPECT_EQ(r.exit_code, c.exit_code) << where << r.err;
    EXPECT_EQ(r.out, c.out) << where;
    EXPECT_EQ(r.err.rfind("circle_judge: " + c.verdict + ": ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(judge_message(), r.err) << where;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(feedback_)) {
      files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"judgemessage.txt"}) << where;
  }
  EXPECT_EQ(read(test_), "3 4 10\n");  // ANSWER is only read, if at all
}

// The third argument decides the form: with a file there (RESULT, or a path
// that does not exist yet), the judge's own statuses and RESULT file.
TEST_F(CircleJudgePackage, ChosenOnlyByAFolderInThirdPlace) {
  run_result r = judge({"--limit=2", test_, result_}, "! 3 4\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read(result_).rfind("verdict accepted\n", 0), 0u);
  r = judge({"--limit=2", test_, result_}, "! 3 5\n");
  EXPECT_EQ(r.exit_code, 1) << r.err;
  r = judge({test_, test_, feedback_, "--limit=2"}, "! 3 5\n");
  EXPECT_EQ(r.exit_code, 43) << r.err;
}

// Failures of the judge: status 3 and the message in the feedback folder;
// the usage line only for a wrong command line.
TEST_F(CircleJudgePackage, FailuresOfTheJudgeItself) {
  struct Case { std::string test_text; std::vector<std::string> options; bool usage; };
  const std::vector<Case> cases = {
      {"3 4 10\n", {"--limit=x"}, true},
      {"3 4 10\n", {"--bogus"}, true},
      {"3 4 10\n", {"--tolerance=1e-13"}, true},
      {"3 4 10\n", {"--limit"}, true},
      {"0 5 3\n", {}, false},  // the origin outside: not a test of the format
      {"", {}, false},
  };
  for (const Case& c : cases) {
    write(test_, c.test_text);
    run_result r = package(c.options, "? 3 4\n! 3 4\n");
    const std::string where = c.test_text + " " + testing::PrintToString(c.options);
    EXPECT_EQ(r.exit_code, 3) << where;
    EXPECT_EQ(r.out, "") << where;
    EXPECT_EQ(r.err.rfind("circle_judge: judge-failure: ", 0), 0u) << r.err;
    const std::string first_line = r.err.substr(0, r.err.find('\n') + 1);
    EXPECT_EQ(judge_message(), first_line) << where;
    EXPECT_EQ(r.err.size() > first_line.size(), c.usage) << r.err;
  }
  // INPUT a folder: a read error.
  run_result r = judge({dir_.string(), test_, feedback_}, "! 3 4\n");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(judge_message(), "circle_judge: judge-failure: the test " + dir_.string() +
                                 ": cannot read it: Is a directory\n");
  // No judge message can be written (its name is taken by a folder).
  write(test_, "3 4 10\n");
  std::filesystem::remove(feedback_ + "/judgemessage.txt");
  std::filesystem::create_directory(feedback_ + "/judgemessage.txt");
  r = package({}, "! 3 4\n");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, "circle_judge: judge-failure: cannot write " + feedback_ + "/judgemessage.txt\n");
}

}  // namespace
