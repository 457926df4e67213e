// Brute force for region_split's group count; see region_brute.h.
// Plain code on purpose: every set of cut region-tree edges is built and
// checked from scratch.
#include "region_brute.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <stdexcept>

namespace tasks::region_split {

namespace {

struct union_find {
  std::vector<int> parent;
  explicit union_find(int size) : parent(size) { std::iota(parent.begin(), parent.end(), 0); }
  int find(int x) { return parent[x] == x ? x : parent[x] = find(parent[x]); }
  bool unite(int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) return false;
    parent[std::max(a, b)] = std::min(a, b);
    return true;
  }
};

struct region_edge {
  int parent, child;
  int child_vertex;  // vertex on the child's side of the connecting edge (0-based)
};

}  // namespace

int region_brute_groups(int n, const std::vector<int>& colours,
                        const std::vector<std::pair<int, int>>& edges) {
  if (n < 0 || colours.size() != static_cast<std::size_t>(n) ||
      edges.size() != static_cast<std::size_t>(std::max(n - 1, 0))) {
    throw std::invalid_argument("region_brute_groups: sizes do not match n");
  }
  if (n == 0) return 0;
  union_find tree(n), same(n);
  for (auto [a, b] : edges) {
    if (a < 1 || a > n || b < 1 || b > n || !tree.unite(a - 1, b - 1)) {
      throw std::invalid_argument("region_brute_groups: the edges do not form a tree");
    }
    if (colours[a - 1] == colours[b - 1]) same.unite(a - 1, b - 1);
  }
  // Regions numbered in ascending order of their smallest vertex.
  std::vector<int> region(n, -1), first_vertex;
  for (int v = 0; v < n; ++v) {
    int root = same.find(v);
    if (region[root] == -1) {
      region[root] = static_cast<int>(first_vertex.size());
      first_vertex.push_back(v);
    }
    region[v] = region[root];
  }
  const int k = static_cast<int>(first_vertex.size());
  if (k > 20) throw std::invalid_argument("region_brute_groups: more than 20 regions");
  std::vector<int> region_colour(k);
  for (int r = 0; r < k; ++r) region_colour[r] = colours[first_vertex[r]];

  // Root the region tree at region 0 by walking out from it.
  std::vector<std::vector<std::pair<int, int>>> near(k);  // (neighbour region, its vertex)
  for (auto [a, b] : edges) {
    int ra = region[a - 1], rb = region[b - 1];
    if (ra == rb) continue;
    near[ra].push_back({rb, b - 1});
    near[rb].push_back({ra, a - 1});
  }
  std::vector<region_edge> tree_edges;  // index = edge number in the cut masks
  std::vector<int> parent(k, -1), order{0};
  std::vector<bool> seen(k, false);
  seen[0] = true;
  for (std::size_t i = 0; i < order.size(); ++i) {
    int r = order[i];
    for (auto [s, vertex] : near[r]) {
      if (seen[s]) continue;
      seen[s] = true;
      parent[s] = r;
      order.push_back(s);
      tree_edges.push_back({r, s, vertex});
    }
  }
  // children[r]: edge numbers of r's children, ordered by child-side vertex;
  // run_of[e]: the run, among its parent's children, of the child of edge e.
  std::vector<std::vector<int>> children(k);
  for (int e = 0; e < static_cast<int>(tree_edges.size()); ++e) {
    children[tree_edges[e].parent].push_back(e);
  }
  std::vector<int> run_of(tree_edges.size());
  for (auto& list : children) {
    std::sort(list.begin(), list.end(), [&](int a, int b) {
      return tree_edges[a].child_vertex < tree_edges[b].child_vertex;
    });
    for (std::size_t i = 0; i < list.size(); ++i) {
      bool same_run = i > 0 && region_colour[tree_edges[list[i]].child] ==
                                   region_colour[tree_edges[list[i - 1]].child];
      run_of[list[i]] = same_run ? run_of[list[i - 1]] : static_cast<int>(i);
    }
  }

  const int m = k - 1;
  int best = k;  // cutting every edge is always allowed
  for (long mask = 0; mask < (1L << m); ++mask) {  // bit e set: edge e is kept
    union_find groups(k);
    for (int e = 0; e < m; ++e) {
      if (mask >> e & 1) groups.unite(tree_edges[e].parent, tree_edges[e].child);
    }
    bool allowed = true;
    std::vector<std::set<int>> group_colours(k);
    for (int r = 0; r < k && allowed; ++r) {
      auto& in_group = group_colours[groups.find(r)];
      in_group.insert(region_colour[r]);
      if (in_group.size() > 2) allowed = false;
    }
    for (int r = 0; r < k && allowed; ++r) {
      bool topmost = r == 0 || groups.find(r) != groups.find(parent[r]);
      if (!topmost) continue;
      std::set<int> runs;
      for (int e : children[r]) {
        if (mask >> e & 1) runs.insert(run_of[e]);
      }
      if (runs.size() > 1) allowed = false;
    }
    if (allowed) best = std::min(best, k - __builtin_popcountl(mask));
  }
  return best;
}

}  // namespace tasks::region_split
