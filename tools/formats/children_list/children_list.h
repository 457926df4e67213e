// The children-list tree of pathtree_maker and root_report: n, then one
// record per vertex 1..n: its number of children k, then the k children in
// increasing order. Every vertex but one (the root) is listed exactly once,
// and the parent links have no cycle. Written as "n\n" and one line
// "k c1 .. ck" per vertex ("0" for a leaf), every line ending in '\n'.
//
// Time and memory O(n) for parse, write, root and classify; shrink returns at most 64
// candidates of O(n) each. Tested by tests/formats_test.cpp and, on
// pathtree_maker's output, tests/generators_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "quantity.h"

namespace children_list {

// n lies in min_n..max_n (both included).
inline constexpr int min_n = 1;
inline constexpr int max_n = 1000000;

// What the format bounds, in measure's order: a vertex's child count k lies
// in 0..n-1, so in 0..max_n-1 over all tests.
inline constexpr formats::quantity quantities[] = {
    {"n", min_n, max_n},
    {"children", 0, max_n - 1},
};

// The kinds of input, in classify's order, as shapes of the rooted tree.
// The shapes ask for three vertices at least (two are a path and a star at
// once), the roots for two.
inline constexpr formats::input_class classes[] = {
    {"path", "three vertices or more, each with at most one child"},
    {"star", "three vertices or more, all but the root children of the root"},
    {"caterpillar", "four vertices or more, neither a path nor a star, each vertex with at most one "
                    "child that has children"},
    {"binary", "three vertices or more, a complete binary tree: two children each on every level "
               "but the last two, at most one with one child on the last but one"},
    {"root_1", "two vertices or more, the root at vertex 1"},
    {"root_other", "the root at a vertex other than 1"},
};

struct test {
  std::vector<std::vector<int>> children;  // children[v - 1]: 1-based children of v
  bool operator==(const test& o) const { return children == o.children; }
};

// The test in `text`; format_error for a token that is not a canonical
// decimal 32-bit integer, n out of bounds, a count k outside 0..n-1, a child
// outside 1..n, a record listing its own vertex or its children out of
// increasing order, a vertex listed twice, a cycle, a missing or extra token.
test parse(const std::string& text);

// The text of `t`, exactly as pathtree_maker prints it.
std::string write(const test& t);

// The least and greatest of each quantity in `t`.
std::vector<formats::extent> measure(const test& t);

// The 1-based root: the vertex that no record lists.
int root(const test& t);

// Which of the classes `t` belongs to. O(n).
std::vector<bool> classify(const test& t);

// Strictly smaller valid variants: the tree without one leaf (at each of up
// to 64 leaves; the root counts as a leaf when it has one child), the
// others renumbered 1..n-1 in their old order.
std::vector<test> shrink(const test& t);

// The invalid input made by rule (format.h): n one over its bound, too large
// to keep as a file.
std::vector<formats::rule_input> invalid_by_rule();

// The format whole, for the validators and the runner (format.h).
inline constexpr formats::format<test> format = {
    parse, write, shrink, measure, classify, quantities, std::size(quantities), classes, std::size(classes),
    invalid_by_rule};

}  // namespace children_list
