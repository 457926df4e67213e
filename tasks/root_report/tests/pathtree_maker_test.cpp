// pathtree_maker end to end: exact bytes and exit status for a table of
// command lines, the fail verdicts, the flushed first line, and the road
// through root_report over many command lines.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "support/process.h"
#include "support/strace.h"

namespace {

// Runs the generator once with these arguments and no standard input; the result carries the exit
// code and both output streams, so each test can compare all three.
run_result make(const std::vector<std::string>& args) {
  return run_program(program_path("pathtree_maker"), args);
}

// After the count, line v holds the record of vertex v: "1 c" for a single child c, "0" for none.
// For n = 10 with root 7 the records read 7, 2, 3, 4, 5, 6, 1, 8, 9, 10 from the root down: the
// order 1 to 10 with 1 and the root swapped.
TEST(PathtreeMaker, ExactOutput) {
  struct Case { std::vector<std::string> args; std::string out; };
  const std::vector<Case> cases = {
      {{"-n", "1"}, "1\n0\n"},
      {{"-n=1", "anything"}, "1\n0\n"},
      {{"-n", "5", "1"}, "5\n1 2\n1 3\n1 4\n1 5\n0\n"},                 // root 1
      {{"-n", "2", "x"}, "2\n0\n1 1\n"},                                 // root 2
      {{"-n", "10", "7"},                                                // root 7
       "10\n1 8\n1 3\n1 4\n1 5\n1 6\n1 1\n1 2\n1 9\n1 10\n0\n"},
  };
  for (const Case& c : cases) {
    run_result r = make(c.args);
    EXPECT_EQ(r.exit_code, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "");
  }
}

// Standard output must stay empty on each failure. With n = 0 the options parse and the failure
// comes only from the random draw, so the count must not have been written by then.
TEST(PathtreeMaker, FailVerdicts) {
  struct Case { std::vector<std::string> args; std::string err; };
  const std::vector<Case> cases = {
      {{"-n", "0"}, "FAIL random_t::next(long long n): n must be positive\n"},
      {{}, "FAIL Opts: unknown key 'n'\n"},
      {{"5"}, "FAIL Opts: unknown key 'n'\n"},
      {{"-n", "5x"}, "FAIL Opts: expected integer but '5x' found\n"},
      {{"-n", "3000000000"}, "FAIL Opts: integer overflow: expected integer but '3000000000' found\n"},
      {{"-n", "-5"}, "FAIL n must not be negative, but -5 given\n"},
      {{"-n=-2147483648"}, "FAIL n must not be negative, but -2147483648 given\n"},
  };
  for (const Case& c : cases) {
    run_result r = make(c.args);
    EXPECT_EQ(r.exit_code, 3) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(PathtreeMaker, FirstLineIsWrittenOnItsOwn) {
  // The first line leaves in a write of its own, before any record.
  if (!have_strace()) GTEST_SKIP() << "strace not installed";
  const proc::temp_dir scratch("pathtree_maker_test");
  const std::string trace = scratch.path / "trace.txt";
  std::vector<std::string> args = strace_args(trace, "write", program_path("pathtree_maker"));
  // These follow the program path, so they go to the generator and not to strace.
  args.insert(args.end(), {"-n", "5", "1"});
  run_result r = run_program("/usr/bin/strace", args);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.out, "5\n1 2\n1 3\n1 4\n1 5\n0\n");
  const std::vector<std::string> writes = traced_calls(trace, "write(1, ");  // to standard output
  // Fatal, because both elements are indexed below. A lost flush would merge the two writes into
  // one.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].rfind("write(1, \"5\\n\", 2)", 0), 0u) << writes[0];
  // Four records of 4 bytes and a final "0\n" of 2 make the 18. Only the start of the trace line
  // is compared, which leaves strace's return value out.
  EXPECT_EQ(writes[1].rfind("write(1, \"1 2\\n1 3\\n1 4\\n1 5\\n0\\n\", 18)", 0), 0u)
      << writes[1];
}

// Checks that `text` is a chain tree in the exact layout the generator
// writes for `n` vertices, and returns its root: the one vertex no record
// lists. The expected chain is R, 2, 3, .., R-1, 1, R+1, .., n.
int check_chain(const std::string& text, int n) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(n) + 1);
  // EXPECT does not stop the function, and gtest's ASSERT needs a void one, so -1 tells the caller
  // to stop before lines[v] runs past the end.
  if (lines.size() != static_cast<std::size_t>(n) + 1) return -1;
  EXPECT_EQ(lines[0], std::to_string(n));
  std::vector<int> child(n + 1, 0), listed(n + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const std::string& line = lines[v];
    if (line == "0") continue;
    EXPECT_EQ(line.rfind("1 ", 0), 0u) << line;
    int c = std::stoi(line.substr(2));
    // stoi skips leading blanks, accepts a plus sign and ignores trailing text; converting back
    // exposes all of these, and leading zeros too.
    EXPECT_EQ(line.substr(2), std::to_string(c)) << "no extra spaces or signs";
    EXPECT_TRUE(1 <= c && c <= n);
    if (c < 1 || c > n) return -1;
    child[v] = c;
    ++listed[c];
  }
  int root = 0;
  for (int v = 1; v <= n; ++v) {
    EXPECT_LE(listed[v], 1);
    if (listed[v] == 0) {
      EXPECT_EQ(root, 0) << "two roots";
      root = v;
    }
  }
  std::vector<int> expected;
  for (int v = 1; v <= n; ++v) expected.push_back(v);
  // For n = 5 and root 3 this gives 3, 2, 1, 4, 5; root 1 swaps with itself.
  std::swap(expected[0], expected[root - 1]);
  std::vector<int> chain = {root};
  // The size bound ends the walk if the records form a cycle. At most n + 1 vertices are
  // collected, which cannot equal the n expected.
  while (child[chain.back()] != 0 && chain.size() <= static_cast<std::size_t>(n)) {
    chain.push_back(child[chain.back()]);
  }
  EXPECT_EQ(chain, expected);
  return root;
}

TEST(Road, GeneratorTreesAreChainsThatTheReporterRoots) {
  std::vector<std::vector<std::string>> lines;
  for (int n : {1, 2, 3, 4, 5, 7, 10, 31, 100, 1000}) {
    for (std::string seed : {"1", "2", "3", "x", "seed-17", "\xc3\xa9"}) {
      lines.push_back({"-n", std::to_string(n), seed});
    }
    lines.push_back({"-n=" + std::to_string(n)});
  }
  // Indexed by root 1 to 5; slot 0 stays unused.
  std::vector<int> roots_of_five(6, 0);
  for (const auto& args : lines) {
    run_result tree = make(args);
    ASSERT_EQ(tree.exit_code, 0);
    int n = std::stoi(args[0] == "-n" ? args[1] : args[0].substr(3));
    int root = check_chain(tree.out, n);
    // Also keeps the root a valid index for the tally below.
    ASSERT_GE(root, 1) << args[0] << ' ' << args.back();
    if (n == 5) ++roots_of_five[root];
    run_result report = run_program(program_path("root_report"), {}, {.input = tree.out});
    EXPECT_EQ(report.exit_code, 0);
    EXPECT_EQ(report.out, "1\n" + std::to_string(root) + "\n");
    EXPECT_EQ(make(args).out, tree.out) << "same command line, same tree";
  }
  int distinct = 0;
  // Adds one for each root seen at least once among the seven command lines with n = 5.
  for (int count : roots_of_five) distinct += count > 0;
  EXPECT_GE(distinct, 2) << "the seed argument changes the root";
}

}  // namespace
