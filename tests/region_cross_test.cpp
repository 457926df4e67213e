// region_brute on hand-made trees with known least group counts, then
// region_split against it on random small trees: the program's group count
// must equal the brute force's, and region_check must accept its answer.
#include <climits>
#include <fstream>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "region_brute.h"
#include "support/process.h"

namespace {

using edge_list = std::vector<std::pair<int, int>>;

TEST(RegionBrute, LeastCounts) {
  struct Case { const char* what; int n; std::vector<int> colours; edge_list edges; int groups; };
  const std::vector<Case> cases = {
      {"no vertex", 0, {}, {}, 0},
      {"one vertex", 1, {4}, {}, 1},
      {"a pair", 2, {7, 8}, {{2, 1}}, 1},
      {"three colours in a row", 3, {1, 2, 3}, {{1, 2}, {2, 3}}, 2},
      {"six in a row", 6, {1, 2, 3, 1, 2, 3}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 3},
      // Leaves 2 and 4 share a colour but not a run, so they cannot both join.
      {"equal colours in separate runs", 4, {1, 2, 3, 2}, {{1, 2}, {1, 3}, {1, 4}}, 3},
      {"one run of two", 4, {1, 2, 3, 3}, {{1, 2}, {1, 3}, {1, 4}}, 2},
      {"the parent's colour joins from any run", 5, {1, 2, 1, 3, 1},
       {{1, 2}, {2, 3}, {2, 4}, {2, 5}}, 2},
      {"a tie", 4, {1, 2, 2, 3}, {{1, 2}, {1, 3}, {3, 4}}, 2},
      {"groups inside a chosen subtree", 5, {1, 2, 1, 3, 3}, {{1, 2}, {2, 3}, {2, 4}, {1, 5}}, 3},
      // Children of region {1, 2} ordered by their own vertices 3, 4, 5 put
      // the two of colour 2 in one run; ordered by the parent's side they
      // would stand apart.
      {"children ordered by their own vertex", 5, {1, 1, 2, 2, 3},
       {{1, 5}, {1, 4}, {1, 2}, {2, 3}}, 2},
      {"one colour", 4, {5, 5, 5, 5}, {{1, 2}, {1, 3}, {1, 4}}, 1},
      {"colours 0 and -1", 3, {0, 0, -1}, {{1, 2}, {2, 3}}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(region_brute_groups(c.n, c.colours, c.edges), c.groups) << c.what;
  }
}

TEST(RegionBrute, RejectsArgumentsOutsideItsContract) {
  std::vector<int> alternate(22);
  edge_list path;
  for (int v = 1; v <= 22; ++v) alternate[v - 1] = v % 2;
  for (int v = 1; v < 22; ++v) path.push_back({v, v + 1});
  EXPECT_THROW(region_brute_groups(22, alternate, path), std::invalid_argument);  // 22 regions
  EXPECT_THROW(region_brute_groups(3, {1, 2, 3}, {{1, 2}, {2, 1}}), std::invalid_argument);
  EXPECT_THROW(region_brute_groups(2, {1, 2}, {{1, 3}}), std::invalid_argument);
  EXPECT_THROW(region_brute_groups(2, {1}, {{1, 2}}), std::invalid_argument);
  EXPECT_THROW(region_brute_groups(-1, {}, {}), std::invalid_argument);
}

// A random tree on up to 12 vertices with random vertex numbers, edge order
// and edge directions, coloured from a palette of 1 to 4 values that may
// include 0, negative values and the ends of the 32-bit range.
struct random_tree {
  int n;
  std::vector<int> colours;
  edge_list edges;

  explicit random_tree(std::mt19937& rng) {
    n = 1 + static_cast<int>(rng() % 12);
    const std::vector<int> values = {-5, -1, 0, 1, 2, 3, 9, INT_MIN, INT_MAX};
    std::vector<int> palette(1 + rng() % 4);
    for (int& c : palette) c = values[rng() % values.size()];
    for (int v = 0; v < n; ++v) colours.push_back(palette[rng() % palette.size()]);
    std::vector<int> label(n);
    std::iota(label.begin(), label.end(), 1);
    std::shuffle(label.begin(), label.end(), rng);
    for (int v = 1; v < n; ++v) {
      int a = label[v], b = label[rng() % v];
      edges.push_back(rng() % 2 != 0 ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    std::shuffle(edges.begin(), edges.end(), rng);
  }

  std::string text() const {
    std::string s = std::to_string(n) + "\n";
    for (int c : colours) s += std::to_string(c) + " ";
    s += "\n";
    for (auto [a, b] : edges) s += std::to_string(a) + " " + std::to_string(b) + "\n";
    return s;
  }
};

std::string write_file(const std::string& name, const std::string& text) {
  // Test cases run in parallel processes: each gets files of its own.
  std::string path = testing::TempDir() + "region_cross_" +
                     testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(RegionSplitCross, MatchesBruteForceAndChecker) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 100; ++round) {
    random_tree t(rng);
    const std::string input = t.text();
    run_result r = run_program(program_path("region_split"), {}, {.input = input});
    ASSERT_EQ(r.exit_code, 0) << input;
    ASSERT_EQ(r.err, "") << input;
    const int groups = std::stoi(r.out);
    ASSERT_EQ(groups, region_brute_groups(t.n, t.colours, t.edges)) << input << r.out;

    const std::string output = write_file("output.txt", r.out);
    run_result verdict = run_program(program_path("region_check"),
                                     {write_file("input.txt", input), output, output});
    ASSERT_EQ(verdict.exit_code, 0) << input << r.out << verdict.err;
    ASSERT_EQ(verdict.err, "ok: " + std::to_string(t.n) + " vertices in " +
                               std::to_string(groups) + " groups\n");
  }
}

}  // namespace
