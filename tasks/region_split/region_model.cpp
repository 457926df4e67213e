// The least partition of region_split's family; see region_model.h.
//
// Kept edges, for a region v with parent p (p's colour is the group's other
// colour when v joins p's group):
//   top[v]    most edges kept inside v's subtree when v's group begins at v:
//             v keeps the edges to the children of one run, each such child
//             u gaining join[u] - top[u] + 1 over starting a group of its own;
//   join[v]   most edges kept inside v's subtree when v is in p's group: v
//             may keep the edge to every child of p's colour, from any run.
// The answer keeps top[root] edges, so it has regions - top[root] groups.
#include "region_model.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <numeric>

namespace region_model {
namespace {

// Union by size with path halving.
struct union_find {
  std::vector<int> parent, size;
  explicit union_find(int n) : parent(n), size(n, 1) { std::iota(parent.begin(), parent.end(), 0); }
  int find(int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  void unite(int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) return;
    if (size[a] < size[b]) std::swap(a, b);
    parent[b] = a;
    size[a] += size[b];
  }
};

// Lists stored back to back: list r is items[start[r] .. start[r + 1]).
struct lists {
  std::vector<int> start, items;
};

// The rooted region tree: regions numbered so that region 0 holds vertex 1.
struct region_tree {
  std::vector<int> region;  // of vertex v (0-based)
  std::vector<int> colour;  // of region r
  std::vector<int> parent;  // of region r; -1 for region 0
  std::vector<int> order;   // breadth-first from region 0
  lists children;           // of region r, by child-side vertex ascending
};

region_tree build(const coloured_tree::test& tree) {
  const int n = static_cast<int>(tree.colours.size());
  region_tree t;
  union_find same(n);
  for (auto [a, b] : tree.edges) {
    if (tree.colours[a - 1] == tree.colours[b - 1]) same.unite(a - 1, b - 1);
  }
  t.region.assign(n, -1);
  std::vector<int> number(n, -1);
  for (int v = 0; v < n; ++v) {
    int& r = number[same.find(v)];
    if (r == -1) {
      r = static_cast<int>(t.colour.size());
      t.colour.push_back(tree.colours[v]);
    }
    t.region[v] = r;
  }
  const int k = static_cast<int>(t.colour.size());

  // Region adjacency: for each region, (neighbour region, the vertex on the
  // neighbour's side), one entry per side of each edge between regions.
  std::vector<int> degree(k + 1, 0);
  for (auto [a, b] : tree.edges) {
    if (t.region[a - 1] != t.region[b - 1]) {
      ++degree[t.region[a - 1]];
      ++degree[t.region[b - 1]];
    }
  }
  std::vector<int> begin(k + 1, 0);
  std::partial_sum(degree.begin(), degree.end() - 1, begin.begin() + 1);
  std::vector<std::pair<int, int>> near(begin[k]);
  std::vector<int> fill(begin.begin(), begin.end() - 1);
  for (auto [a, b] : tree.edges) {
    const int ra = t.region[a - 1], rb = t.region[b - 1];
    if (ra == rb) continue;
    near[fill[ra]++] = {rb, b - 1};
    near[fill[rb]++] = {ra, a - 1};
  }

  // Breadth-first from region 0; entry[r]: r's vertex on the edge to its parent.
  t.parent.assign(k, -1);
  std::vector<int> entry(k, -1);
  std::vector<bool> seen(k, false);
  if (k > 0) {
    t.order.push_back(0);
    seen[0] = true;
  }
  for (std::size_t i = 0; i < t.order.size(); ++i) {
    const int r = t.order[i];
    for (int e = begin[r]; e < begin[r + 1]; ++e) {
      auto [s, vertex] = near[e];
      if (seen[s]) continue;
      seen[s] = true;
      t.parent[s] = r;
      entry[s] = vertex;
      t.order.push_back(s);
    }
  }
  assert(static_cast<int>(t.order.size()) == k);

  t.children.start.assign(k + 1, 0);
  for (int r = 1; r < k; ++r) ++t.children.start[t.parent[r] + 1];
  std::partial_sum(t.children.start.begin(), t.children.start.end(), t.children.start.begin());
  t.children.items.resize(k > 0 ? k - 1 : 0);
  std::vector<int> next(t.children.start.begin(), t.children.start.end() - 1);
  for (int r = 1; r < k; ++r) t.children.items[next[t.parent[r]]++] = r;
  for (int r = 0; r < k; ++r) {
    std::sort(t.children.items.begin() + t.children.start[r],
              t.children.items.begin() + t.children.start[r + 1],
              [&](int x, int y) { return entry[x] < entry[y]; });
  }
  return t;
}

}  // namespace

std::vector<std::vector<int>> least_partition(const coloured_tree::test& tree) {
  const region_tree t = build(tree);
  const int k = static_cast<int>(t.colour.size());
  const std::vector<int>& kids = t.children.items;
  const std::vector<int>& start = t.children.start;

  // Bottom-up: every child comes later than its parent in the order.
  std::vector<int> top(k, 0), join(k, 0);
  // run_begin[v] .. run_end[v]: the positions in kids of the run v's group
  // takes when it begins at v (empty when no run gains).
  std::vector<int> run_begin(k, 0), run_end(k, 0);
  auto gain = [&](int u) { return std::max(0, join[u] + 1 - top[u]); };
  for (std::size_t i = t.order.size(); i-- > 0;) {
    const int v = t.order[i];
    int base = 0, best = 0;
    for (int j = start[v]; j < start[v + 1];) {
      int end = j, run_gain = 0;
      for (; end < start[v + 1] && t.colour[kids[end]] == t.colour[kids[j]]; ++end) {
        run_gain += gain(kids[end]);
        base += top[kids[end]];
      }
      if (run_gain > 0 && run_gain >= best) {  // the last of the best runs
        best = run_gain;
        run_begin[v] = j;
        run_end[v] = end;
      }
      j = end;
    }
    top[v] = base + best;
    if (v != 0) {
      for (int j = start[v]; j < start[v + 1]; ++j) {
        const int u = kids[j];
        join[v] += t.colour[u] == t.colour[t.parent[v]] ? top[u] + gain(u) : top[u];
      }
    }
  }

  // Top-down: a child joins only where it gains, so ties start groups.
  std::vector<int> group(k, -1);
  std::vector<bool> topmost(k, false);
  int groups = 0;
  for (int v : t.order) {
    if (group[v] == -1) {
      group[v] = groups++;
      topmost[v] = true;
    }
    for (int j = start[v]; j < start[v + 1]; ++j) {
      const int u = kids[j];
      const bool may_join = topmost[v] ? run_begin[v] <= j && j < run_end[v]
                                       : t.colour[u] == t.colour[t.parent[v]];
      if (may_join && gain(u) > 0) group[u] = group[v];
    }
  }
  assert(k == 0 || groups == k - top[0]);

  std::vector<std::vector<int>> result(groups);
  for (int v = 0; v < static_cast<int>(t.region.size()); ++v) result[group[t.region[v]]].push_back(v + 1);
  return result;
}

std::string write(const std::vector<std::vector<int>>& groups) {
  std::string text = std::to_string(groups.size()) + "\n";
  for (const std::vector<int>& g : groups) {
    text += std::to_string(g.size()) + " ";
    for (int v : g) text += std::to_string(v) + " ";
    text += "\n";
  }
  return text;
}

}  // namespace region_model
