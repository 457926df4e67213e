// Brute force for region_split's group count: tries every set of edges of the
// region tree to cut and keeps the partitions region_split chooses among.
// Meant for small trees (at most 20 regions); tested by
// tasks/region_split/tests/region_cross_test.cpp on hand-made trees and against region_split on
// random ones.
#pragma once

#include <utility>
#include <vector>

namespace tasks::region_split {

// Least number of groups over the partitions of the tree into groups such
// that every group is a connected union of whole regions (a region: a maximal
// connected set of vertices of one colour), holds at most two colours, and
// the children that join the group's topmost region all lie in one run of
// that region's children. The region tree is rooted at the region of vertex
// 1; the children of a region are ordered by the number of the vertex on the
// child's side of the connecting edge, and a run is a maximal stretch of
// consecutive children of one colour.
//
// n >= 0 vertices, numbered 1..n; colours[i] is the colour of vertex i + 1
// (any int; colours are only compared for equality); edges holds n - 1 pairs
// of vertex numbers forming a tree (none when n <= 1). Returns 0 for n = 0.
// Throws std::invalid_argument when the arguments break this contract or the
// tree has more than 20 regions. Time O(2^(regions - 1) * regions).
int region_brute_groups(int n, const std::vector<int>& colours,
                        const std::vector<std::pair<int, int>>& edges);

}  // namespace tasks::region_split
