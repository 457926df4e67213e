// mex_scan end to end: exact bytes and exit status over a table of
// sequences (each also checked against the reference model), whitespace
// variants, extreme values, input outside the contract, and a stress
// cross-check against tasks/mex_scan/mex_brute on random sequences.
#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mex_brute.h"
#include "support/process.h"
#include "support/sequence_text.h"

namespace {

using tasks::mex_scan::mex_brute;

run_result scan(const std::string& input) {
  return run_program(program_path("mex_scan"), {}, {.input = input});
}

TEST(MexScan, Answers) {
  struct Case { std::vector<int> values; int answer; };
  const std::vector<Case> cases = {
      {{0}, 0},                        // arrangement 0, prefix MEX 1
      {{5}, 1},                        // 5: 0
      {{0, 1, 2}, 2},                  // 2 0 1: 0 1 3
      {{0, 1, 1}, 1},                  // 1 0 1: 0 2 2
      {{0, 0}, 0},                     // 0 0: 1 1
      {{1, 0}, 1},                     // 1 0: 0 2
      {{2, 2, 2}, 1},                  // 2 2 2: 0 0 0
      {{0, 0, 1, 1, 2, 2}, 2},         // 2 0 0 1 1 2: 0 1 1 3 3 3
      {{-3, 0, 7}, 2},                 // 7 -3 0: 0 0 1
      {{3, 1, 0, 2}, 3},               // 3 0 1 2: 0 1 2 4
      {{0, 2, 1, 3, 4}, 4},            // 4 0 1 2 3: 0 1 2 3 5
      {{1, 0, 3}, 3},                  // 3 0 1: 0 1 2, the answer n
      {{}, 0},                         // no prefix values
      {{INT_MIN, INT_MAX, 0}, 2},      // INT_MAX INT_MIN 0: 0 0 1
      {{INT_MAX, INT_MAX}, 1},         // 0 0
      {{INT_MIN}, 1},                  // 0
      {{-1, -1, 0, 1, 2, 3}, 3},       // 3 -1 -1 0 1 2: 0 0 0 1 2 4
  };
  for (const Case& c : cases) {
    const std::string input = sequence_input(c.values);
    run_result r = scan(input);
    EXPECT_EQ(r.exit_code, 0) << input;
    EXPECT_EQ(r.out, std::to_string(c.answer) + "\n") << input;
    EXPECT_EQ(r.err, "") << input;
    EXPECT_EQ(mex_brute(c.values), c.answer) << input;
  }
}

TEST(MexScan, WhitespaceAndTrailingTokens) {
  struct Case { std::string input, out; };
  const std::vector<Case> cases = {
      {"3 0 1 2", "2\n"},                      // one line, no final newline
      {"\n\t3\r\n0\n\n1   2 \n\n", "2\n"},     // blank lines, tabs, CR
      {"1\n5\n 9 x", "1\n"},                   // tokens after the n-th value
      {"0", "0\n"},
  };
  for (const Case& c : cases) {
    run_result r = scan(c.input);
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
  }
}

TEST(MexScan, InputOutsideTheContractIsAnError) {
  const std::string no_n = "mex_scan: n is missing or is not a 32-bit integer\n";
  const std::string negative = "mex_scan: n is negative\n";
  const std::string short_input =
      "mex_scan: the input ends, or holds a token that is not a 32-bit integer, before the "
      "n-th value\n";
  struct Case { std::string input, err; };
  const std::vector<Case> cases = {
      {"", no_n},
      {" \n\t", no_n},
      {"abc 1", no_n},
      {"2147483648 1", no_n},
      {"-1\n", negative},
      {"-2147483648 5", negative},
      {"3\n1 2\n", short_input},
      {"2147483647\n1 2 3", short_input},  // a huge n with a short input
      {"3\n1 x 3\n", short_input},
      {"3\n1 2.5 3\n", short_input},
      {"2\n1 2147483648\n", short_input},
      {"2\n-2147483649 1\n", short_input},
  };
  for (const Case& c : cases) {
    run_result r = scan(c.input);
    EXPECT_EQ(r.exit_code, 1) << c.input;
    EXPECT_EQ(r.out, "") << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
  }
}

// Random sequences from ranges around 0..n, where the MEX moves, with
// negatives and a few large values mixed in.
TEST(MexScan, AgreesWithTheModelOnRandomSequences) {
  std::mt19937 rng(5);
  int distinct_answers_mask = 0;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const int n = static_cast<int>(iteration < 90 ? rng() % 13 : 200 + rng() % 200);
    const int spread = 1 + static_cast<int>(rng() % (n + 3));
    std::vector<int> values(n);
    for (int& v : values) {
      const unsigned kind = rng() % 10;
      if (kind == 0) v = -1 - static_cast<int>(rng() % 3);
      else if (kind == 1) v = static_cast<int>(rng() >> 1);
      else v = static_cast<int>(rng() % spread);
    }
    const std::string input = sequence_input(values);
    const int expected = mex_brute(values);
    distinct_answers_mask |= 1 << std::min(expected, 5);
    run_result r = scan(input);
    ASSERT_EQ(r.exit_code, 0) << input;
    ASSERT_EQ(r.out, std::to_string(expected) + "\n") << input;
  }
  // The draws reach answers 0 to 5 and beyond, not only a trivial few.
  EXPECT_EQ(distinct_answers_mask, 0b111111);
}

}  // namespace
