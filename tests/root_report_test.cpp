// root_report end to end: exact bytes and exit status over a table of trees,
// whitespace variants, inputs outside the format, and truncated input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

run_result report(const std::string& input) {
  return run_program(program_path("root_report"), {}, {.input = input});
}

TEST(RootReport, Answers) {
  struct Case { std::string input, out; };
  const std::vector<Case> cases = {
      {"0\n", "1\n"},
      {"1\n0\n", "1\n1\n"},
      {"4\n1 4\n1 1\n1 2\n0\n", "1\n3\n"},
      {"5\n0\n1 3\n1 4\n1 1\n1 2\n", "1\n5\n"},           // root scanned last
      {"4 1 4 1 1 1 2 0", "1\n3\n"},                      // one line, no final newline
      {"\n\n 4\t\n1  4\n\n1 1\r\n1\t2\n0\n\n", "1\n3\n"},  // extra blank lines and tabs
      {"3\n2 2 3\n0\n0\n", "1\n1\n"},                     // a star
      {"2\n1 2\n1 1\n", "1\n"},                           // every vertex listed
      {"3\n0\n1 3\n0\n", "1\n1\n"},                       // a forest: smallest root
      {"3\n2 2 2\n1 3\n0\n", "1\n1\n"},                   // listed twice
      {"2\n0\n1 1\n 99 99", "1\n2\n"},                    // tokens after the last record
      {"3\n-2\n0\n2 1 2\n", "1\n3\n"},                    // k <= 0 reads no children
      {"3\n3 0 4 -7\n0\n1 1\n", "1\n2\n"},                // children outside 1..n ignored
      {"-4\n", "1\n"},                                    // negative n counts as 0
  };
  for (const Case& c : cases) {
    run_result r = report(c.input);
    EXPECT_EQ(r.exit_code, 0) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
  }
}

TEST(RootReport, InputThatEndsOrBreaksEarlyIsAnError) {
  const std::string message =
      "root_report: the input ends, or holds a token that is not a 32-bit integer, "
      "before the last record\n";
  for (std::string input : {"", "   \n", "3\n1 2\n", "2\n1", "2\n1 x\n0\n", "2\n1 2.5\n0\n",
                            "1\n2147483648\n", "abc"}) {
    run_result r = report(input);
    EXPECT_EQ(r.exit_code, 1) << input;
    EXPECT_EQ(r.out, "") << input;
    EXPECT_EQ(r.err, message) << input;
  }
}

}  // namespace
