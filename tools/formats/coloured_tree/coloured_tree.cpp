// The coloured tree format; see coloured_tree.h.
#include "coloured_tree.h"

#include <algorithm>
#include <numeric>

#include "format_support.h"

namespace coloured_tree {

namespace {

// Returns the representative of v's set, the vertex that is its own parent. Each step also relinks
// v to a vertex higher up, which shortens later searches, so the array changes even though the
// sets don't.
int find_root(std::vector<int>& up, int v) {
  while (up[v] != v) v = up[v] = up[up[v]];
  return v;
}

// The test restricted to the vertices with keep[v - 1], renumbered in order.
test restrict_to(const test& t, const std::vector<char>& keep) {
  // The new number of each kept vertex, with 0 for a dropped one. Keeping 1, 3 and 4 maps them to
  // 1, 2 and 3.
  std::vector<int> number(t.colours.size() + 1, 0);
  test c;
  for (std::size_t v = 1; v <= t.colours.size(); ++v) {
    if (!keep[v - 1]) continue;
    c.colours.push_back(t.colours[v - 1]);
    number[v] = static_cast<int>(c.colours.size());
  }
  for (auto [a, b] : t.edges) {
    // An edge survives only with both its ends. The result is a tree only if the kept vertices are
    // connected, which the caller must ensure.
    if (number[a] != 0 && number[b] != 0) c.edges.push_back({number[a], number[b]});
  }
  return c;
}

}  // namespace

// The edges are checked as they are read. Since n - 1 edges without a cycle always connect n
// vertices, no separate test for connectedness is needed.
test parse(const std::string& text) {
  formats::strict_reader in(text);
  const int n = in.next_int("n");
  formats::check_range(n, min_n, max_n, "n");
  test t;
  t.colours.resize(n);
  for (int v = 0; v < n; ++v) t.colours[v] = in.next_int("the colour of vertex", v + 1);
  std::vector<int> up(n + 1);
  std::iota(up.begin(), up.end(), 0);
  t.edges.resize(n - 1);
  for (int e = 0; e < n - 1; ++e) {
    auto& [a, b] = t.edges[e];
    a = in.next_int("the first end of edge", e + 1);
    formats::check_range(a, 1, n, "the first end of edge", e + 1);
    b = in.next_int("the second end of edge", e + 1);
    formats::check_range(b, 1, n, "the second end of edge", e + 1);
    // The set test below would reject a loop too; this one comes first to give it its own message.
    if (a == b) {
      throw formats::format_error("edge " + std::to_string(e + 1) + " is a loop at vertex " +
                                  std::to_string(a));
    }
    int ra = find_root(up, a), rb = find_root(up, b);
    // Equal representatives mean that a and b are already joined by earlier edges. After 1 2 and 2
    // 3, the edge 3 1 fails here, and so does a repeated edge in either orientation.
    if (ra == rb) {
      throw formats::format_error("edge " + std::to_string(e + 1) + " (" + std::to_string(a) + " " +
                                  std::to_string(b) + ") closes a cycle");
    }
    // Links representative to representative, so the whole of a's set moves over, not just a.
    up[ra] = rb;
  }
  in.expect_end(n == 1 ? "the last colour" : "the last edge");
  return t;
}

std::string write(const test& t) {
  std::string out;
  out.reserve(12 * t.colours.size() + 16 * t.edges.size() + 16);
  formats::append_int(out, static_cast<long long>(t.colours.size()));
  out += '\n';
  for (std::size_t i = 0; i < t.colours.size(); ++i) {
    if (i > 0) out += ' ';
    formats::append_int(out, t.colours[i]);
  }
  out += '\n';
  for (auto [a, b] : t.edges) {
    formats::append_int(out, a);
    out += ' ';
    formats::append_int(out, b);
    out += '\n';
  }
  return out;
}

std::vector<formats::extent> measure(const test& t) {
  std::vector<formats::extent> e(std::size(quantities));
  e[0].add(static_cast<long long>(t.colours.size()));
  for (int c : t.colours) e[1].add(c);
  return e;
}

// Needs a valid tree. Degrees and colours settle the first five classes; the last two need the
// tree of regions, built by a breadth-first pass and then scanned one parent region at a time.
std::vector<bool> classify(const test& t) {
  const int n = static_cast<int>(t.colours.size());
  const std::vector<int>& colour = t.colours;
  // Neighbours in compressed rows, 0-based.
  std::vector<int> start(n + 1, 0), next(2 * (n - 1));
  // Ends are 1-based, so counting at start[a] puts the degree one slot late, and the prefix sums
  // then turn the counts into row starts. The path 1-2-3 has degrees 1, 2, 1 and gets start = 0,
  // 1, 3, 4.
  for (const auto& [a, b] : t.edges) ++start[a], ++start[b];  // start[v + 1]: v's degree
  for (int v = 0; v < n; ++v) start[v + 1] += start[v];
  // A moving copy of the row starts, as start itself is still needed to delimit the rows.
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (const auto& [a, b] : t.edges) next[fill[a - 1]++] = b - 1, next[fill[b - 1]++] = a - 1;
  int max_degree = 0;
  for (int v = 0; v < n; ++v) max_degree = std::max(max_degree, start[v + 1] - start[v]);
  std::vector<int> sorted = colour;
  std::sort(sorted.begin(), sorted.end());
  const int colours = static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
  bool alternating = n >= 3 && colours == 2;
  for (const auto& [a, b] : t.edges) alternating = alternating && colour[a - 1] != colour[b - 1];
  // Breadth-first from vertex 1: a vertex is in its parent's region when
  // the colours agree, else it tops a child region of the parent's region,
  // ordered by its own number.
  std::vector<int> region(n, -1), parent(n, -1), order = {0};
  std::vector<std::pair<int, int>> children;  // (parent region, child vertex)
  region[0] = 0;
  int regions = 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int u = order[k];
    for (int i = start[u]; i < start[u + 1]; ++i) {
      const int w = next[i];
      // In a tree the parent is the only neighbour already visited, so skipping it replaces a
      // visited array.
      if (w == parent[u]) continue;
      parent[w] = u;
      order.push_back(w);
      if (colour[w] == colour[u]) {
        region[w] = region[u];
      } else {
        region[w] = regions++;
        children.push_back({region[u], w});
      }
    }
  }
  // Groups the children by parent region and orders each group by vertex number, the order in
  // which runs are defined.
  std::sort(children.begin(), children.end());
  bool long_run = false, split_runs = false;
  for (std::size_t i = 0; i < children.size();) {
    std::size_t end = i;
    while (end < children.size() && children[end].first == children[i].first) ++end;
    std::vector<int> run_colours;  // one per run, in order
    int length = 0;
    for (std::size_t j = i; j < end; ++j) {
      const int c = colour[children[j].second];
      if (j > i && c == run_colours.back()) {
        // Once long_run is set, length is no longer counted, which does no harm because nothing
        // else reads it.
        long_run = long_run || ++length >= 3;
      } else {
        run_colours.push_back(c);
        length = 1;
      }
    }
    std::sort(run_colours.begin(), run_colours.end());
    // Each run left one entry, so a repeated colour means two separate runs. Child colours 5, 7, 5
    // leave 5, 7, 5 and count as split; 5, 5, 7 leave 5, 7 and don't.
    split_runs = split_runs || std::adjacent_find(run_colours.begin(), run_colours.end()) != run_colours.end();
    i = end;
  }
  return {n >= 2 && colours == 1, n >= 2 && colours == n, alternating, n >= 3 && max_degree <= 2,
          n >= 4 && max_degree == n - 1, long_run, split_runs};
}

std::vector<test> shrink(const test& t) {
  const int n = static_cast<int>(t.colours.size());
  std::vector<test> candidates;
  if (n <= 1) return candidates;
  std::vector<std::vector<int>> adj(n + 1);
  for (auto [a, b] : t.edges) {
    adj[a].push_back(b);
    adj[b].push_back(a);
  }
  // With two vertices the half would be vertex 1 alone, which dropping leaf 2 already yields.
  if (n > 2) {
    std::vector<char> keep(n, 0);
    std::vector<int> queue = {1};
    keep[0] = 1;
    // The size is tested in both loops so that the walk can stop in the middle of a vertex's
    // neighbours, with exactly n / 2 kept. Each kept vertex was reached from another kept one, so
    // the part is connected.
    for (std::size_t i = 0; i < queue.size() && static_cast<int>(queue.size()) < n / 2; ++i) {
      for (int w : adj[queue[i]]) {
        if (!keep[w - 1] && static_cast<int>(queue.size()) < n / 2) {
          keep[w - 1] = 1;
          queue.push_back(w);
        }
      }
    }
    candidates.push_back(restrict_to(t, keep));
  }
  std::vector<int> leaves;
  for (int v = 1; v <= n; ++v) {
    if (adj[v].size() == 1) leaves.push_back(v);
  }
  std::vector<char> keep(n, 1);
  for (int i : formats::drop_positions(static_cast<int>(leaves.size()))) {
    // One mask serves all candidates: the leaf is cleared, the copy made and the leaf restored
    // before the next. Removing a single leaf can't disconnect the tree.
    keep[leaves[i] - 1] = 0;
    candidates.push_back(restrict_to(t, keep));
    keep[leaves[i] - 1] = 1;
  }
  return candidates;
}

std::vector<formats::rule_input> invalid_by_rule() {
  const long long n = max_n + 1LL;
  std::string text = std::to_string(n) + "\n" + formats::counted_numbers(n, " ") + "\n";
  // The edges form a path over 1..n, so they would be a proper tree if n were allowed.
  for (long long v = 1; v < n; ++v) text += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
  return {{"n_over_bound.in", text}};
}

}  // namespace coloured_tree
