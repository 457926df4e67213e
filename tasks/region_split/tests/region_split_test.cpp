// region_split end to end: exact bytes for a table of trees (region labelling
// order, region-tree order, runs, ties, group numbering, every colour value
// alike), the bad-input classes with their messages, and deep region trees:
// paths of 10^6 vertices, also built without the big stack and run under a
// 1 MiB stack limit, and of 3 * 10^6 (deeper than a recursion of the passes
// held on the 256 MiB stack).
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

run_result split(const std::string& input, long stack_limit_mib = 0,
                 const std::string& program = "region_split") {
  return run_program(program_path(program), {}, {.input = input, .stack_limit_mib = stack_limit_mib});
}

// The path 1-2-..-n, alternating colours 1 and 2 or all 1, and its answer:
// one group holding the path in order.
struct path_case { std::string input, expected; };
path_case path(int n, bool alternating) {
  path_case c{std::to_string(n) + "\n", "1\n" + std::to_string(n) + " "};
  for (int v = 1; v <= n; ++v) c.input += alternating && v % 2 == 0 ? "2 " : "1 ";
  c.input += "\n";
  for (int v = 1; v < n; ++v) c.input += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
  for (int v = 1; v <= n; ++v) c.expected += std::to_string(v) + " ";
  c.expected += "\n";
  return c;
}

TEST(RegionSplit, Answers) {
  struct Case { const char* what; std::string input, out; };
  const std::vector<Case> cases = {
      {"one vertex", "1\n5\n", "1\n1 1 \n"},
      {"no vertex", "0\n", "0\n"},
      {"one pair, edge given backwards", "2\n7 8\n2 1\n", "1\n2 1 2 \n"},
      {"a tie at the root is not chosen", "3\n1 2 3\n1 2\n2 3\n", "2\n1 1 \n2 2 3 \n"},
      {"equal colours in separate runs; the first run wins",
       "4\n1 2 3 2\n1 2\n1 3\n1 4\n", "3\n2 1 2 \n1 3 \n1 4 \n"},
      {"the lower run value wins", "4\n1 2 3 3\n1 2\n1 3\n1 4\n", "2\n3 1 3 4 \n1 2 \n"},
      {"children of the parent's colour join from any run",
       "5\n1 2 1 3 1\n1 2\n2 3\n2 4\n2 5\n", "2\n4 1 2 3 5 \n1 4 \n"},
      {"a tie child travels with a gaining run", "4\n1 2 2 3\n1 2\n1 3\n3 4\n",
       "2\n3 1 2 3 \n1 4 \n"},
      {"alternating path", "5\n1 2 1 2 1\n1 2\n2 3\n3 4\n4 5\n", "1\n5 1 2 3 4 5 \n"},
      {"one colour: stack order", "4\n5 5 5 5\n1 2\n1 3\n1 4\n", "1\n4 1 4 3 2 \n"},
      {"region labelled 1 3 2", "4\n1 1 1 2\n1 2\n1 3\n3 4\n", "1\n4 1 3 2 4 \n"},
      {"same tree, other edge order", "4\n1 1 1 2\n3 4\n1 3\n2 1\n", "1\n4 1 2 3 4 \n"},
      {"a group opened inside a chosen subtree comes first",
       "5\n1 2 1 3 3\n1 2\n2 3\n2 4\n1 5\n", "3\n3 1 2 3 \n1 4 \n1 5 \n"},
      // Region {1, 2}; children 3 (colour 2, at vertex 2), 4 (colour 2, at 1)
      // and 5 (colour 3, at 1) are ordered by their own numbers 3, 4, 5, so
      // 3 and 4 form one run and both join.
      {"children ordered by the vertex on their side",
       "5\n1 1 2 2 3\n1 5\n1 4\n1 2\n2 3\n", "2\n4 1 2 3 4 \n1 5 \n"},
      {"whitespace and tokens after the last edge", "  3 1\t2\n\n1 1 2 3 2 junk", "1\n3 1 2 3 \n"},
      {"one vertex, nothing after", "1 -7", "1\n1 1 \n"},
      // Colour 0 and negative colours open runs like any other.
      {"colour 0 joins", "2\n1 0\n1 2\n", "1\n2 1 2 \n"},
      {"colours 0 and -1 alternate", "4\n0 -1 0 -1\n1 2\n2 3\n3 4\n", "1\n4 1 2 3 4 \n"},
      {"colour 0 in a run of two", "3\n5 0 0\n1 2\n1 3\n", "1\n3 1 2 3 \n"},
      {"colour 0 beside the tie case", "4\n0 1 1 2\n1 2\n1 3\n3 4\n", "2\n3 1 2 3 \n1 4 \n"},
      {"extreme colours stay distinct", "3\n-2147483648 2147483647 -2147483648\n1 2\n2 3\n",
       "1\n3 1 2 3 \n"},
      {"extreme colours, one region", "2\n-2147483648 -2147483648\n2 1\n", "1\n2 1 2 \n"},
  };
  for (const Case& c : cases) {
    run_result r = split(c.input);
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

TEST(RegionSplit, BadInputEndsInOrder) {
  const std::string truncated =
      "region_split: the input ends, or holds a token that is not a 32-bit integer, before the "
      "last edge\n";
  const std::string outside = "region_split: an edge names a vertex outside 1 to n\n";
  const std::string not_tree = "region_split: the edges do not form a tree\n";
  struct Case { std::string input, err; };
  const std::vector<Case> cases = {
      {"-1\n", "region_split: the vertex count is negative\n"},
      {"-2147483648", "region_split: the vertex count is negative\n"},
      {"", truncated},
      {"x", truncated},
      {"3\n1 2\n", truncated},                    // a colour missing
      {"3\n1 2 3\n1 2\n", truncated},             // an edge missing
      {"3\n1 2 3\n1 2\n3", truncated},            // half an edge
      {"3\n1 2 3\n1 2\n2 x\n", truncated},
      {"3\n1 2 3\n1 2.5 3\n", truncated},         // reads 2, then fails on ".5"
      {"2\n1 2147483648\n1 2\n", truncated},      // colour beyond 32 bits
      {"2000000000\n1 2 3\n", truncated},         // a count far beyond the input
      {"2\n1 2\n1 3\n", outside},
      {"2\n1 2\n0 1\n", outside},
      {"3\n1 2 3\n1 2\n-1 3\n", outside},
      {"2\n1 1\n1 1\n", not_tree},                // a loop
      {"3\n1 1 1\n1 2\n2 1\n", not_tree},         // an edge twice
      {"4\n1 2 1 2\n1 2\n2 3\n3 1\n", not_tree},  // a cycle, vertex 4 cut off
      {"3\n1 2 3\n1 2\n1 2 junk", not_tree},
      // The first fault in reading order decides, whichever comes later.
      {"4\n1 1 1 1\n1 2\n2 1\n", not_tree},         // a cycle, then the end
      {"4\n1 1 1 1\n1 2\n2 1\n5 1\n", not_tree},   // a cycle, then a vertex outside
      {"4\n1 1 1 1\n1 5\n1 2\n2 1\n", outside},    // a vertex outside, then a cycle
      {"4\n1 1 1 1\n1 2\n2 3\n3 x\n", truncated},  // a tree so far, then junk
  };
  for (const Case& c : cases) {
    run_result r = split(c.input);
    EXPECT_EQ(r.exit_code, 1) << c.input;
    EXPECT_EQ(r.out, "") << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
  }
}

// A path of 10^6 vertices prints one group in path order both ways: with
// alternating colours every vertex is a region of its own and the region
// tree is a million levels deep; with one colour the labelling walks it in
// one region. Under a 1 MiB stack limit, the build without the big stack
// leaves about a byte of stack per level: only passes that do not recurse
// get through.
TEST(RegionSplit, MillionVertexPathUnderSmallStackLimits) {
  for (bool alternating : {true, false}) {
    const path_case c = path(1000000, alternating);
    for (const auto& [program, limit] : {std::pair<std::string, long>{"region_split", 8},
                                         {"region_split_own_stack", 1}}) {
      run_result r = split(c.input, limit, program);
      EXPECT_EQ(r.signal, 0) << program << " " << alternating;
      EXPECT_EQ(r.exit_code, 0) << program << " " << alternating;
      EXPECT_EQ(r.err, "") << program << " " << alternating;
      EXPECT_TRUE(r.out == c.expected) << program << ": output of " << r.out.size()
                                       << " bytes differs";
    }
  }
}

// 3 * 10^6 alternating vertices: a recursion of about 100 bytes a level ran
// off the 256 MiB stack here (2.7 * 10^6 passed). The million levels under a
// 1 MiB stack above show the passes need no stack per level; this is the
// depth the big stack did not hold.
TEST(RegionSplit, PathDeeperThanTheBigStackHeld) {
  const path_case c = path(3000000, true);
  run_result r = split(c.input);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out == c.expected) << "output of " << r.out.size() << " bytes differs";
}

}  // namespace
