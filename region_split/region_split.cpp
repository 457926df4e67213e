// region_split: reads a tree with coloured vertices and prints a partition of
// its vertices into groups. A region is a maximal connected set of equally
// coloured vertices; every group is a union of whole regions, connected, with
// at most two colours, and the children that join a group's topmost region
// all come from one run of that region's children (a run: a maximal stretch
// of consecutive children of one colour). The number of groups is the least
// such partition allows.
//
// Input: n, then n colours (any 32-bit values), then n - 1 edges as pairs of
// 1-based vertex numbers. Output: the number of groups K, then K lines
// "size v1 v2 .. vsize " (1-based, every line ends in a space).
// n = 0 prints the single line 0. A negative n, a vertex number outside 1..n,
// edges that do not form a tree, and input that ends or holds a token that is
// not a 32-bit integer before the last edge end with a one-line message on
// stderr and exit status 1, with nothing on stdout.
//
// The passes, in the order of this file and of a run: read the tree and
// check that it is one, the adjacency lists, the regions (labelled on an
// explicit stack), the region tree `g` rooted at region 0 in breadth-first
// order, the group-count pass `dfs` over that order from the back, the group
// extraction `fill_sets` as a depth-first walk on an explicit stack, print.
// No pass recurses, so the depth of the region tree is bounded by memory
// alone, whatever stack the process is given.
//
// Time O(n); on large trees with scattered vertex numbers the time goes to
// waiting on scattered reads, which some passes prefetch (see kAhead).
// Memory: at most about 50 bytes per vertex on the heap, a few hundred bytes
// of stack.
// Tested by tasks/region_split/tests/region_split_test.cpp (exact bytes, bad input, paths of
// 10^6 alternating vertices under 8 MiB and, built without the big stack,
// 1 MiB stack limits, and of 3 * 10^6) and tasks/region_split/tests/region_cross_test.cpp
// (against tasks/region_split/region_brute and tools/region_check on random
// small trees); measured by bench/region_split.sh.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "../common/token_io.h"

namespace {

// Allocator for the arrays of n or k entries: it leaves the allocation to the
// standard allocator and asks the kernel to back the block's whole 2 MiB
// pages with transparent huge pages. The arrays are read in scattered order,
// and with 4 KiB pages the page faults and TLB misses cost more than the
// work itself.
template <class T>
struct huge_page_allocator {
  using value_type = T;
  static constexpr std::uintptr_t kHugePage = 2 << 20;

  huge_page_allocator() = default;
  template <class U>
  huge_page_allocator(const huge_page_allocator<U>&) {}

  T* allocate(std::size_t count) {
    T* block = std::allocator<T>().allocate(count);
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (first + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (first + count * sizeof(T)) & ~(kHugePage - 1);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    return block;
  }
  void deallocate(T* block, std::size_t count) { std::allocator<T>().deallocate(block, count); }
  friend bool operator==(const huge_page_allocator&, const huge_page_allocator&) { return true; }
  friend bool operator!=(const huge_page_allocator&, const huge_page_allocator&) { return false; }
};

template <class T>
using big_vector = std::vector<T, huge_page_allocator<T>>;

// Lists of ints stored back to back: list r is items[start[r] .. start[r+1]).
struct flat_lists {
  big_vector<int> start{0};
  big_vector<int> items;

  int size() const { return static_cast<int>(start.size()) - 1; }
  // List r as a range, for range-for and size().
  struct range {
    const int *first, *last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
    std::size_t size() const { return static_cast<std::size_t>(last - first); }
  };
  range operator[](int r) const { return {items.data() + start[r], items.data() + start[r + 1]}; }
};

// Lists that only grow at the back and hold each item at most once over all
// lists (every region is in one group), linked through one `next` per item.
struct group_lists {
  big_vector<int> head, tail, next;

  void resize(int lists, int items) {
    head.assign(lists, -1);
    tail.assign(lists, -1);
    next.assign(items, -1);
  }
  int size() const { return static_cast<int>(head.size()); }
  void append(int list, int item) {
    (tail[list] == -1 ? head[list] : next[tail[list]]) = item;
    tail[list] = item;
  }
};

// The region tree and the results of the two passes over it, filled once
// per run and read until the output is written.
//   g[r]: the regions adjacent to r, ordered by the number of the vertex on
//     the neighbour's side of the connecting edge.
//   col[r]: the colour of region r (input colour minus 1).
//   dp0[v]: the fewest groups of v's subtree when v's group begins at v.
//   dp1[v]: the same when v is in its parent's group, that group counted as 1.
//   chosen0, chosen1: one flag per entry of g.items; chosen0[e] (chosen1[e])
//     is 1 when the child g.items[e] of region v, e in v's range, joins v's
//     group when that group begins at v (when v is in its parent's group).
//   answer: the regions of each group, in the order of assignment.
//   cnt_new_set: the number of the group opened last, -1 before the first.
flat_lists g;
big_vector<int> col;
big_vector<int> dp0, dp1;
big_vector<char> chosen0, chosen1;
group_lists answer;
int cnt_new_set = -1;

// dp1 under its other two meanings, which keep the peak down (see
// solve_for_compressed):
//   parent[r]: r's parent region (region 0 is its own), from the rooting of
//     the region tree until the count reaches r.
//   group_of[r]: fill_sets' state of region r, after the count.
big_vector<int>& parent = dp1;
big_vector<int>& group_of = dp1;

// On trees of 10^6 vertices with scattered numbers the waits on memory, not
// the work, set the time. Where a pass follows a chain of scattered reads,
// each giving the address of the next (a region, its list, its children's
// counts), the processor cannot start a read before the one it depends on
// is done, so those passes ask for the cache lines they will need kAhead
// entries ahead, in stages, the earlier stage further ahead, so that each
// finds its address already in cache. Passes whose scattered reads are
// independent of one another (the cycle check, the adjacency lists, the
// region tree) get as much from the processor's own overlap and go without;
// bench/region_split.sh weighs each pass's prefetches.
constexpr int kAhead = 16;

template <class T>
void prefetch(const T& x) {
  __builtin_prefetch(&x);
}

[[noreturn]] void fail(const char* what) {
  std::cerr << "region_split: " << what << '\n';
  std::exit(1);
}

constexpr const char* kTruncated =
    "the input ends, or holds a token that is not a 32-bit integer, before the last edge";

int read_int() {
  int x;
  if (!token_io::read(std::cin, x)) fail(kTruncated);
  return x;
}

// Colour c is kept as c - 1 with wrap-around (c = -2^31 becomes 2^31 - 1):
// one-to-one, and colours are only ever compared for equality.
int stored_colour(int c) { return static_cast<int>(static_cast<unsigned>(c) - 1u); }

// Fails when the edges of `ends` (0-based, 0..n-1) close a cycle, with a
// union-find in edge order. Union by size with path halving; up[x] < 0
// marks a root of -up[x] vertices.
// Reads ends; writes only its own union-find.
void check_forest(int n, const big_vector<int>& ends) {
  big_vector<int> up(n, -1);
  auto find = [&](int x) {
    while (up[x] >= 0) {
      if (up[up[x]] >= 0) up[x] = up[up[x]];
      x = up[x];
    }
    return x;
  };
  const std::size_t m = ends.size();
  for (std::size_t e = 0; e < m; e += 2) {
    int ra = find(ends[e]), rb = find(ends[e + 1]);
    if (ra == rb) fail("the edges do not form a tree");
    if (up[ra] > up[rb]) std::swap(ra, rb);
    up[ra] += up[rb];
    up[rb] = ra;
  }
}

// Reads n colours and n - 1 edges (0-based on return) and checks that the
// edges form a tree on 0..n-1. The arrays grow with the colours actually
// read, so a count far beyond the input ends with the truncated-input
// message. The edges are all read before the cycle check, which then runs in
// order; a bad edge stops the reading, and its message counts only when no
// edge before it closes a cycle, so every input gets the message of the
// first fault in reading order.
// Reads standard input; writes vertex_col, ends.
void read_tree(int n, big_vector<int>& vertex_col, big_vector<int>& ends) {
  for (int i = 0; i < n; ++i) vertex_col.push_back(stored_colour(read_int()));
  ends.reserve(2 * static_cast<std::size_t>(std::max(n - 1, 0)));
  const char* bad_edge = nullptr;
  for (int i = 0; i + 1 < n; ++i) {
    int a, b;
    if (!(token_io::read(std::cin, a) && token_io::read(std::cin, b))) {
      bad_edge = kTruncated;
      break;
    }
    if (a < 1 || a > n || b < 1 || b > n) {
      bad_edge = "an edge names a vertex outside 1 to n";
      break;
    }
    ends.push_back(a - 1);
    ends.push_back(b - 1);
  }
  check_forest(n, ends);
  if (bad_edge != nullptr) fail(bad_edge);
}

// adj[i]: neighbours of vertex i in the order the edges were read. Filled
// back to front from each list's end, so the offsets end up at the starts.
// Reads ends; writes adj.
flat_lists adjacency(int n, const big_vector<int>& ends) {
  flat_lists adj;
  adj.start.assign(n + 1, 0);
  const std::size_t m = ends.size();
  for (std::size_t e = 0; e < m; ++e) ++adj.start[ends[e]];
  std::partial_sum(adj.start.begin(), adj.start.end(), adj.start.begin());
  adj.items.resize(m);
  for (std::size_t e = m; e > 0; e -= 2) {
    int a = ends[e - 2], b = ends[e - 1];
    adj.items[--adj.start[a]] = b;
    adj.items[--adj.start[b]] = a;
  }
  return adj;
}

// Labels the regions in ascending order of their smallest vertex. Within a
// region the vertex pushed last is labelled next; a vertex is labelled when
// popped. members[r]: the vertices of region r in labelling order.
// Reads vertex_col, adj; writes comp (all -1 on entry), members.
void label_regions(const big_vector<int>& vertex_col, const flat_lists& adj,
                   big_vector<int>& comp, flat_lists& members) {
  const int n = static_cast<int>(vertex_col.size());
  members.items.reserve(n);
  big_vector<int> stack;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (i + kAhead / 2 < n) {  // the neighbours a walk from i would look at first
      for (int y : adj[i + kAhead / 2]) {
        prefetch(vertex_col[y]);
        prefetch(comp[y]);
        prefetch(adj.start[y]);
      }
    }
    if (comp[i] != -1) continue;
    stack.push_back(i);
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      comp[x] = k;
      members.items.push_back(x);
      for (int y : adj[x]) {
        if (vertex_col[y] == vertex_col[x] && comp[y] == -1) stack.push_back(y);
      }
    }
    members.start.push_back(static_cast<int>(members.items.size()));
    ++k;
  }
}

// Builds g and col: for j = 0..n-1 and each neighbour y of j in adj order,
// region comp[j] is appended to g[comp[y]] when the two differ. Filled back to
// front, as in adjacency(). The counting pass overwrites each entry of adj
// with the neighbour's region, so that the filling pass reads it in order.
// Reads vertex_col, comp; writes col, g, and adj's entries.
void build_region_tree(int k, const big_vector<int>& vertex_col, flat_lists& adj,
                       const big_vector<int>& comp) {
  const int n = static_cast<int>(vertex_col.size());
  col.assign(k, 0);
  g.start.assign(k + 1, 0);
  for (int j = 0; j < n; ++j) {
    col[comp[j]] = vertex_col[j];
    for (int e = adj.start[j]; e < adj.start[j + 1]; ++e) {
      const int s = adj.items[e] = comp[adj.items[e]];
      if (s != comp[j]) ++g.start[s];
    }
  }
  std::partial_sum(g.start.begin(), g.start.end(), g.start.begin());
  g.items.resize(g.start[k]);
  for (int j = n - 1; j >= 0; --j) {
    for (int e = adj.start[j + 1] - 1; e >= adj.start[j]; --e) {
      const int s = adj.items[e];
      if (s != comp[j]) g.items[--g.start[s]] = comp[j];
    }
  }
}

// order: the regions in breadth-first order from region 0, so every region
// comes after its parent.
// Reads g; writes order, parent.
void root_region_tree(big_vector<int>& order) {
  const int k = g.size();
  order.resize(k);
  order[0] = 0;
  parent[0] = 0;
  int size = 1;
  for (int i = 0; i < size; ++i) {
    const int v = order[i];
    if (i + kAhead / 2 < size) prefetch(g.start[order[i + kAhead / 2]]);
    if (i + kAhead / 4 < size) prefetch(g.items[g.start[order[i + kAhead / 4]]]);
    for (int u : g[v]) {
      if (u == parent[v]) continue;  // the root's list never holds the root
      parent[u] = v;
      order[size++] = u;
    }
  }
}

// The run loop for region v with parent p, once every child's is done: sets
// dp0[v], dp1[v] and the chosen flags of v's entries. cur and best: the g
// entries of the joining children of the open run and of the best run so far,
// kept by the caller so that their room is reserved once.
// Reads g, col, dp0 and dp1 of v's children; writes dp0[v], dp1[v], chosen0
// and chosen1 of v's entries, cur, best.
void count_groups(int v, int p, big_vector<int>& cur, big_vector<int>& best) {
  const int k = g.size();
  int best_val = k + 1;  // above every run value, which is at most 0
  best.clear();
  cur.clear();
  dp0[v] = 1;
  dp1[v] = 1;
  int total = 1;
  bool run_open = false;  // its own state: every colour value can open a run
  int run_col = 0, run_min = 0, run_sum = 0;
  auto close_run = [&] {
    if (run_min - run_sum < best_val) {  // strict: the first best run stays
      best_val = run_min - run_sum;
      best = cur;
    }
  };
  for (int e = g.start[v]; e < g.start[v + 1]; ++e) {
    const int u = g.items[e];
    if (u == p) continue;  // the parent does not interrupt a run
    if (!run_open || col[u] != run_col) {
      if (run_open) close_run();
      run_open = true;
      run_col = col[u];
      run_min = 0;
      run_sum = 0;
      cur.clear();
    }
    const int x = dp0[u];      // u starts a group of its own
    const int y = dp1[u] - 1;  // u joins v's group; ties join too
    if (col[u] == col[p]) {
      dp1[v] += std::min(x, y);
      if (y <= x) chosen1[e] = 1;
    } else {
      dp1[v] += x;
    }
    run_min += std::min(x, y);
    run_sum += x;
    total += x;
    if (y <= x) cur.push_back(e);
  }
  if (run_open) close_run();
  if (best_val < 0) {
    dp0[v] = total + best_val;
    for (int e : best) chosen0[e] = 1;
  } else {
    dp0[v] = total;
  }
}

// The group-count pass: every region after all of its children, which is
// all count_groups needs, by walking order from the back.
// Reads order, g, col, parent; writes dp0, dp1, chosen0, chosen1.
void dfs(const big_vector<int>& order) {
  big_vector<int> cur, best;
  for (int i = g.size() - 1; i >= 0; --i) {
    if (i >= kAhead) {
      const int w = order[i - kAhead];
      prefetch(g.start[w]);
      prefetch(dp1[w]);
    }
    if (i >= kAhead / 2) {
      const int w = order[i - kAhead / 2];
      prefetch(g.items[g.start[w]]);
      prefetch(chosen0[g.start[w]]);
      prefetch(chosen1[g.start[w]]);
    }
    if (i >= kAhead / 4) {
      for (int u : g[order[i - kAhead / 4]]) {
        prefetch(dp0[u]);
        prefetch(dp1[u]);
        prefetch(col[u]);
      }
    }
    const int v = order[i];
    count_groups(v, parent[v], cur, best);
  }
}

// Assigns every region to its group, region 0 opening group 0. A region whose
// group is `group` is followed by its children in chosen1 (chosen0 when the
// group begins at it), which stay in the group, in the order of g; then by
// each other child in the order of g, which opens the next group number, and
// the whole subtree below such a child comes before the next one. This is a
// depth-first walk from region 0, kept on an explicit stack: each region is
// pushed once, the ones to come first pushed last, so k entries suffice.
// group_of[u]: -2 until u is pushed, then u's group when u stays in its
// parent's, -1 when it opens one; v's parent is the one neighbour already
// pushed when v is taken.
// Reads g, chosen0, chosen1; writes answer, cnt_new_set, stack, group_of.
void fill_sets(big_vector<int>& stack) {
  std::fill(group_of.begin(), group_of.end(), -2);
  int top = 0;
  stack[top++] = 0;
  group_of[0] = -1;
  while (top > 0) {
    const int v = stack[--top];
    const bool joined = group_of[v] != -1;
    const int group = joined ? group_of[v] : ++cnt_new_set;
    answer.append(group, v);
    const big_vector<char>& chosen = joined ? chosen1 : chosen0;
    for (int e = g.start[v + 1] - 1; e >= g.start[v]; --e) {
      const int u = g.items[e];
      if (group_of[u] != -2 || chosen[e] != 0) continue;
      group_of[u] = -1;
      stack[top++] = u;
    }
    for (int e = g.start[v + 1] - 1; e >= g.start[v]; --e) {
      if (chosen[e] == 0) continue;
      group_of[g.items[e]] = group;
      stack[top++] = g.items[e];
    }
  }
}

// Runs both passes over the region tree and returns the groups as lists of
// region numbers (empty when there is no region). To keep the peak down,
// arrays are reused or freed once their contents are spent: dp1 is parent
// before the count and group_of after it; order, spent once counted, is
// fill_sets' stack; of dp0 only the group count dp0[0] is read after the
// count.
const group_lists& solve_for_compressed() {
  const int k = g.size();
  if (k == 0) return answer;
  dp0.assign(k, 0);
  dp1.assign(k, 0);
  chosen0.assign(g.items.size(), 0);
  chosen1.assign(g.items.size(), 0);
  big_vector<int> order;
  root_region_tree(order);
  dfs(order);
  const int groups = dp0[0];
  big_vector<int>().swap(dp0);
  answer.resize(groups, k);
  fill_sets(order);
  return answer;
}

// Output goes to std::cout in blocks of at least 64 KiB.
class block_writer {
 public:
  ~block_writer() { std::cout.write(text_.data(), static_cast<std::streamsize>(text_.size())); }
  template <class T>
  void number(T x, char after) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, x).ptr;
    text_.append(digits, end);
    text_ += after;
    if (text_.size() >= kBlock) {
      std::cout.write(text_.data(), static_cast<std::streamsize>(text_.size()));
      text_.clear();
    }
  }
  void newline() { text_ += '\n'; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::string text_;
};

// Each group's line: its vertex count, then the vertices of its regions,
// region after region in the group's order.
// Reads groups (answer), members; writes standard output.
void print_groups(const group_lists& groups, const flat_lists& members) {
  block_writer out;
  out.number(static_cast<unsigned>(groups.size()), '\n');
  for (int i = 0; i < groups.size(); ++i) {
    if (i + kAhead / 2 < groups.size()) {
      const int r = groups.head[i + kAhead / 2];
      prefetch(members.start[r]);
      prefetch(groups.next[r]);
    }
    if (i + kAhead / 4 < groups.size()) {
      const int r = groups.head[i + kAhead / 4];
      prefetch(members.items[members.start[r]]);
      if (const int r2 = groups.next[r]; r2 != -1) {
        prefetch(members.start[r2]);
        prefetch(groups.next[r2]);
      }
    }
    unsigned size = 0;
    for (int r = groups.head[i]; r != -1; r = groups.next[r]) size += members[r].size();
    out.number(size, ' ');
    for (int r = groups.head[i]; r != -1; r = groups.next[r]) {
      for (int w : members[r]) out.number(w + 1, ' ');
    }
    out.newline();
  }
}

void solve() {
  flat_lists members;
  {
    // The vertex-level arrays are needed only up to the region tree.
    const int n = read_int();
    if (n < 0) fail("the vertex count is negative");
    big_vector<int> vertex_col, ends;
    read_tree(n, vertex_col, ends);
    flat_lists adj = adjacency(n, ends);
    big_vector<int>().swap(ends);
    big_vector<int> comp(n, -1);
    label_regions(vertex_col, adj, comp, members);
    build_region_tree(members.size(), vertex_col, adj, comp);
  }
  print_groups(solve_for_compressed(), members);
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::cout.tie(nullptr);
  solve();
  return 0;
}
