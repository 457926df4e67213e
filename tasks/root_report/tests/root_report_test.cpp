// root_report end to end: exact bytes and exit status over a table of trees,
// whitespace variants, inputs outside the format, truncated input (also with
// huge declared counts under a memory limit), and random records against a
// plain count.
#include <algorithm>
#include <numeric>
#include <random>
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

// A declared count costs nothing until records back it: under a 1 GiB
// limit, counts whose marks alone would take 0.4 to 8 GiB end with the same
// message as any truncated input.
TEST(RootReport, HugeDeclaredCountsEndInOrderUnderAMemoryLimit) {
  const std::string message =
      "root_report: the input ends, or holds a token that is not a 32-bit integer, "
      "before the last record\n";
  for (std::string input : {"100000000\n", "300000000\n", "2000000000\n1 2\n",
                            "2147483647\n3 2147483647 2147483646 1\n0\n", "1000000000\n0\n0 x"}) {
    run_result r = run_program(program_path("root_report"), {},
                               {.input = input, .memory_limit_mib = 1024});
    EXPECT_EQ(r.signal, 0) << input;
    EXPECT_EQ(r.exit_code, 1) << input;
    EXPECT_EQ(r.out, "") << input;
    EXPECT_EQ(r.err, message) << input;
  }
}

// Records with shuffled numbers and stray children (out of range, repeated,
// listed long before the records reach them), against a plain count over
// 1..n.
TEST(RootReport, RandomRecordsAgainstAPlainCount) {
  std::mt19937 rng(14);
  for (int round = 0; round < 60; ++round) {
    const int n = std::uniform_int_distribution<int>(1, round < 40 ? 40 : 5000)(rng);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<std::vector<int>> children(static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i) {  // order[i] below an earlier vertex of the order
      const int parent = order[std::uniform_int_distribution<int>(0, i - 1)(rng)];
      children[static_cast<std::size_t>(parent - 1)].push_back(order[static_cast<std::size_t>(i)]);
    }
    std::uniform_int_distribution<int> record(0, n - 1), any(-3, n + 3);
    for (int extra = round % 4; extra > 0; --extra) {  // strays, which may leave no root
      children[static_cast<std::size_t>(record(rng))].push_back(any(rng));
    }
    std::vector<char> listed(static_cast<std::size_t>(n) + 1, 0);
    std::string input = std::to_string(n) + "\n";
    for (const std::vector<int>& list : children) {
      input += std::to_string(list.size());
      for (int c : list) {
        input += ' ';
        input += std::to_string(c);
        if (1 <= c && c <= n) listed[static_cast<std::size_t>(c)] = 1;
      }
      input += "\n";
    }
    std::string expected = "1\n";
    for (int v = 1; v <= n; ++v) {
      if (listed[static_cast<std::size_t>(v)] == 0) {
        expected += std::to_string(v) + "\n";
        break;
      }
    }
    run_result r = report(input);
    EXPECT_EQ(r.exit_code, 0) << input;
    EXPECT_EQ(r.out, expected) << input;
  }
}

}  // namespace
