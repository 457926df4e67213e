// An independent model of region_split's answer: one least partition of the
// family region_split chooses among, found by keeping as many region-tree
// edges as the family allows (groups = regions - kept edges), bottom-up over
// a breadth-first order with no recursion, then the partition from the
// recorded choices top-down. Time O(n log n) (each region's children are
// sorted), memory O(n). Tested by tasks/region_split/tests/region_cross_test.cpp against
// region_brute and region_split, and through region_check.
#pragma once

#include <string>
#include <vector>

#include "coloured_tree.h"

namespace region_model {

// One least partition of the tree into groups such that every group is a
// connected union of whole regions (a region: a maximal connected set of
// vertices of one colour), holds at most two colours, and the children that
// join the group's topmost region all lie in one run of that region's
// children. The region tree is rooted at the region of vertex 1; a region's
// children are ordered by the number of the vertex on the child's side of
// the connecting edge; a run is a maximal stretch of consecutive children
// of one colour. Groups hold 1-based vertices; the order of the groups and
// of the vertices inside them is not specified. `tree` must be a tree (as
// coloured_tree::parse accepts); no vertex gives no group.
std::vector<std::vector<int>> least_partition(const coloured_tree::test& tree);

// The groups as region_split's output text: K and '\n', then per group a
// line with its size and its vertices, every number followed by one space.
std::string write(const std::vector<std::vector<int>>& groups);

}  // namespace region_model
