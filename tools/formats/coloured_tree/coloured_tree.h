// The coloured tree input of region_split: n, then n colours (vertex order),
// then n-1 edges as pairs of 1-based vertex numbers that form a tree over
// 1..n. Written as "n\n", the colours on one line separated by single
// spaces, then one line "a b" per edge; every line ends in '\n'.
//
// Time and memory O(n) for parse (a union-find over the edges) and write,
// O(n log n) for classify;
// shrink returns at most 65 candidates of O(n) each. Tested by
// tests/formats_test.cpp and, on generated tests, tests/generators_test.cpp.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "quantity.h"

namespace coloured_tree {

// n lies in min_n..max_n (both included); colours are any 32-bit integers.
inline constexpr int min_n = 1;
inline constexpr int max_n = 1000000;

// What the format bounds, in measure's order.
inline constexpr formats::quantity quantities[] = {
    {"n", min_n, max_n},
    {"colour", -2147483647LL - 1, 2147483647},
};

// The kinds of input, in classify's order. Regions, their children and
// runs are as region_split has them: the tree of regions rooted at the
// region of vertex 1, a region's children ordered by the number of the
// child's vertex on the joining edge.
inline constexpr formats::input_class classes[] = {
    {"one_colour", "two vertices or more, all of one colour"},
    {"own_colour", "two vertices or more, each of its own colour"},
    {"alternating", "three vertices or more, two colours, every edge joining both"},
    {"path", "three vertices or more, none with more than two neighbours"},
    {"star", "four vertices or more, one the neighbour of all others"},
    {"long_run", "a run of three children or more of one region"},
    {"split_runs", "two runs of one colour among the children of one region"},
};

struct test {
  std::vector<int> colours;                // colours[v - 1]: colour of vertex v
  std::vector<std::pair<int, int>> edges;  // 1-based ends, in text order
  bool operator==(const test& o) const { return colours == o.colours && edges == o.edges; }
};

// The test in `text`; format_error for a token that is not a canonical
// decimal 32-bit integer, n out of bounds, a vertex number outside 1..n, a
// loop, an edge that closes a cycle, a missing or extra token.
test parse(const std::string& text);

// The text of `t`, exactly as tree_gen prints it.
std::string write(const test& t);

// The least and greatest of each quantity in `t`.
std::vector<formats::extent> measure(const test& t);

// Which of the classes `t` belongs to. O(n log n): it sorts each region's
// children.
std::vector<bool> classify(const test& t);

// Strictly smaller valid variants: the first half of the vertices in
// breadth-first order from vertex 1 (a connected part), then the tree
// without one leaf (at each of up to 64 leaves). Survivors are renumbered
// 1..k in their old order and keep their colours; edges keep their order
// and orientation.
std::vector<test> shrink(const test& t);

// The invalid input made by rule (format.h): n one over its bound, too large
// to keep as a file.
std::vector<formats::rule_input> invalid_by_rule();

// The format whole, for the validators and the runner (format.h).
inline constexpr formats::format<test> format = {
    parse, write, shrink, measure, classify, quantities, std::size(quantities), classes, std::size(classes),
    invalid_by_rule};

}  // namespace coloured_tree
