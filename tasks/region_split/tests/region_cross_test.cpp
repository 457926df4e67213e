// region_brute on hand-made trees with known least group counts, then
// region_split against it on random small trees: the program's group count
// must equal the brute force's, and region_check must accept its answer.
// region_model likewise: its count against region_brute on random small
// trees of several shapes and against region_split on larger ones, its
// output accepted by region_check as OUTPUT and as ANSWER, the hand-made
// cases, and a path of 10^6 alternating vertices (no recursion).
#include <unistd.h>

#include <algorithm>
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
#include "region_model.h"
#include "support/process.h"

namespace {

using tasks::region_split::region_brute_groups;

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

// A random tree with random vertex numbers, edge order and edge directions,
// coloured from a palette of values that may include 0, negative values and
// the ends of the 32-bit range. By default: up to 12 vertices, each below a
// uniform earlier one, and 1 to 4 colours.
struct tree_options {
  int max_n = 12;
  int min_colours = 1, max_colours = 4;
  bool any_shape = false;  // also paths, stars and caterpillars
};

struct random_tree {
  int n;
  std::vector<int> colours;
  edge_list edges;

  explicit random_tree(std::mt19937& rng, const tree_options& o = {}) {
    n = 1 + static_cast<int>(rng() % o.max_n);
    const std::vector<int> values = {-5, -1, 0, 1, 2, 3, 9, INT_MIN, INT_MAX};
    std::vector<int> palette(o.min_colours + rng() % (o.max_colours - o.min_colours + 1));
    for (int& c : palette) c = values[rng() % values.size()];
    for (int v = 0; v < n; ++v) colours.push_back(palette[rng() % palette.size()]);
    const int shape = o.any_shape ? static_cast<int>(rng() % 4) : 0;
    std::vector<int> label(n);
    std::iota(label.begin(), label.end(), 1);
    std::shuffle(label.begin(), label.end(), rng);
    for (int v = 1; v < n; ++v) {
      const int spine = (n + 1) / 2;
      const int below = shape == 0   ? static_cast<int>(rng() % v)                   // random
                        : shape == 1 ? v - 1                                         // path
                        : shape == 2 ? 0                                             // star
                                     : static_cast<int>(rng() % std::min(v, spine));  // caterpillar
      const int a = label[v], b = label[below];
      edges.push_back(rng() % 2 != 0 ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    std::shuffle(edges.begin(), edges.end(), rng);
  }

  coloured_tree::test test() const { return {colours, edges}; }

  std::string text() const {
    std::string s = std::to_string(n) + "\n";
    for (int c : colours) s += std::to_string(c) + " ";
    s += "\n";
    for (auto [a, b] : edges) s += std::to_string(a) + " " + std::to_string(b) + "\n";
    return s;
  }
};

std::string write_file(const std::string& name, const std::string& text) {
  // Test cases run in parallel processes, and other builds' suites beside
  // them: each process gets files of its own.
  std::string path = testing::TempDir() + "region_cross_" + std::to_string(getpid()) + "_" +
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

run_result region_check(const std::string& input, const std::string& output,
                        const std::string& answer) {
  return run_program(program_path("region_check"), {write_file("input.txt", input),
                                                    write_file("output.txt", output),
                                                    write_file("answer.txt", answer)});
}

std::string accepted(int n, int groups) {
  return "ok: " + std::to_string(n) + " vertices in " + std::to_string(groups) + " groups\n";
}

// Every vertex once, in some group: the partition's shape, before the
// checker judges the rest.
void expect_cover(const std::vector<std::vector<int>>& groups, int n) {
  std::vector<int> seen(n + 1, 0);
  for (const std::vector<int>& g : groups) {
    EXPECT_FALSE(g.empty());
    for (int v : g) {
      ASSERT_TRUE(v >= 1 && v <= n) << v;
      ++seen[v];
    }
  }
  for (int v = 1; v <= n; ++v) EXPECT_EQ(seen[v], 1) << "vertex " << v;
}

TEST(RegionModel, MatchesBruteForce) {
  std::mt19937 rng(77);
  // At most 16 vertices, so at most 16 regions: always within the brute force.
  const tree_options options{.max_n = 16, .min_colours = 2, .max_colours = 4, .any_shape = true};
  for (int round = 0; round < 1000; ++round) {
    random_tree t(rng, options);
    std::vector<std::vector<int>> groups = region_model::least_partition(t.test());
    expect_cover(groups, t.n);
    ASSERT_EQ(static_cast<int>(groups.size()), region_brute_groups(t.n, t.colours, t.edges))
        << t.text();
  }
}

// The model's answer passes the checker as OUTPUT against region_split's, and
// region_split's passes against the model's as ANSWER.
TEST(RegionModel, AgreesWithRegionSplitThroughTheChecker) {
  std::mt19937 rng(31337);
  for (int round = 0; round < 80; ++round) {
    tree_options options{.max_n = round < 40 ? 16 : 1000, .min_colours = 2, .max_colours = 4,
                         .any_shape = true};
    random_tree t(rng, options);
    const std::string input = t.text();
    run_result split = run_program(program_path("region_split"), {}, {.input = input});
    ASSERT_EQ(split.exit_code, 0) << input;
    const std::vector<std::vector<int>> groups = region_model::least_partition(t.test());
    const std::string model = region_model::write(groups);
    ASSERT_EQ(std::stoi(split.out), static_cast<int>(groups.size())) << input;

    run_result as_output = region_check(input, model, split.out);
    EXPECT_EQ(as_output.exit_code, 0) << input << model << as_output.err;
    EXPECT_EQ(as_output.err, accepted(t.n, static_cast<int>(groups.size())));
    run_result as_answer = region_check(input, split.out, model);
    EXPECT_EQ(as_answer.exit_code, 0) << input << model << as_answer.err;
    EXPECT_EQ(as_answer.err, accepted(t.n, static_cast<int>(groups.size())));
  }
}

TEST(RegionModel, HandMadeTrees) {
  struct Case { const char* what; std::vector<int> colours; edge_list edges; int groups; };
  const std::vector<Case> cases = {
      {"one vertex", {5}, {}, 1},
      {"a pair, edge given backwards", {7, 8}, {{2, 1}}, 1},
      {"a tie at the root", {1, 2, 3}, {{1, 2}, {2, 3}}, 2},
      {"equal colours in separate runs", {1, 2, 3, 2}, {{1, 2}, {1, 3}, {1, 4}}, 3},
      {"the lower run value", {1, 2, 3, 3}, {{1, 2}, {1, 3}, {1, 4}}, 2},
      {"the parent's colour joins from any run", {1, 2, 1, 3, 1}, {{1, 2}, {2, 3}, {2, 4}, {2, 5}}, 2},
      {"a tie child beside a gaining one", {1, 2, 2, 3}, {{1, 2}, {1, 3}, {3, 4}}, 2},
      {"alternating path", {1, 2, 1, 2, 1}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, 1},
      {"one colour", {5, 5, 5, 5}, {{1, 2}, {1, 3}, {1, 4}}, 1},
      {"a region of three vertices", {1, 1, 1, 2}, {{1, 2}, {1, 3}, {3, 4}}, 1},
      {"groups inside a chosen subtree", {1, 2, 1, 3, 3}, {{1, 2}, {2, 3}, {2, 4}, {1, 5}}, 3},
      {"children ordered by their own vertex", {1, 1, 2, 2, 3}, {{1, 5}, {1, 4}, {1, 2}, {2, 3}}, 2},
      {"colours 0, -1 and the ends of the range", {0, -1, INT_MIN, INT_MAX, -1},
       {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, 4},
  };
  for (const Case& c : cases) {
    const coloured_tree::test t{c.colours, c.edges};
    const std::vector<std::vector<int>> groups = region_model::least_partition(t);
    EXPECT_EQ(static_cast<int>(groups.size()), c.groups) << c.what;
    expect_cover(groups, static_cast<int>(c.colours.size()));
    const std::string input = coloured_tree::write(t), model = region_model::write(groups);
    run_result verdict = region_check(input, model, model);
    EXPECT_EQ(verdict.err, accepted(static_cast<int>(c.colours.size()), c.groups)) << c.what;
  }
  // Where the least partition is unique, it is exactly that one.
  auto sorted = [](std::vector<std::vector<int>> groups) {
    for (auto& g : groups) std::sort(g.begin(), g.end());
    std::sort(groups.begin(), groups.end());
    return groups;
  };
  EXPECT_EQ(sorted(region_model::least_partition({{1, 2, 3, 3}, {{1, 2}, {1, 3}, {1, 4}}})),
            (std::vector<std::vector<int>>{{1, 3, 4}, {2}}));
  EXPECT_EQ(sorted(region_model::least_partition({{1, 2, 1, 3, 1}, {{1, 2}, {2, 3}, {2, 4}, {2, 5}}})),
            (std::vector<std::vector<int>>{{1, 2, 3, 5}, {4}}));
  EXPECT_EQ(region_model::least_partition({{}, {}}), std::vector<std::vector<int>>{});
}

TEST(RegionModel, WritesRegionSplitsFormat) {
  EXPECT_EQ(region_model::write({{1, 3, 2}, {4}}), "2\n3 1 3 2 \n1 4 \n");
  EXPECT_EQ(region_model::write({}), "0\n");
}

// A region tree as deep as the tree: 10^6 alternating vertices in a path, and
// the same path with three colours (a group of two every other region).
TEST(RegionModel, DeepPathsWithoutRecursion) {
  const int n = coloured_tree::max_n;
  coloured_tree::test path;
  for (int v = 1; v <= n; ++v) path.colours.push_back(v % 2);
  for (int v = 1; v < n; ++v) path.edges.push_back({v + 1, v});
  const std::vector<std::vector<int>> one = region_model::least_partition(path);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].size(), static_cast<std::size_t>(n));
  for (int v = 1; v <= n; ++v) path.colours[v - 1] = v % 3;
  EXPECT_EQ(region_model::least_partition(path).size(), static_cast<std::size_t>((n + 1) / 2));
}

}  // namespace
