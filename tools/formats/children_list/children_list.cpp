// The children-list format; see children_list.h.
#include "children_list.h"

#include "format_support.h"

namespace children_list {

// Three checks together prove the input is a tree: no vertex is listed twice, the counts add up to
// n - 1, and a walk from the one unlisted vertex reaches all n. The first two are made while
// reading, so most bad input is rejected before the walk.
test parse(const std::string& text) {
  formats::strict_reader in(text);
  const int n = in.next_int("n");
  formats::check_range(n, min_n, max_n, "n");
  test t;
  t.children.resize(n);
  // parent[c] stays 0 until some record lists c. Vertices are numbered from 1, so 0 can't be a
  // real parent and slot 0 goes unused.
  std::vector<int> parent(n + 1, 0);
  long long listed = 0;
  for (int v = 1; v <= n; ++v) {
    const int k = in.next_int("the child count of vertex", v);
    formats::check_range(k, 0, n - 1, "the child count of vertex", v);
    listed += k;
    // Checked before the list is resized, so all lists together never hold more than n - 1
    // entries. With n = 4 and counts 2 and 2, the total of 4 exceeds 3 and vertex 2 is rejected
    // before its children are read.
    if (listed > n - 1) {
      throw formats::format_error("the records up to vertex " + std::to_string(v) + " list " +
                                  std::to_string(listed) + " children, more than n - 1 = " +
                                  std::to_string(n - 1));
    }
    std::vector<int>& list = t.children[v - 1];
    list.resize(k);
    for (int j = 0; j < k; ++j) {
      const int c = in.next_int("a child of vertex", v);
      formats::check_range(c, 1, n, "a child of vertex", v);
      if (c == v) throw formats::format_error("vertex " + std::to_string(v) + " lists itself");
      // Strict increase also rules out a child repeated within one record, so the parent check
      // below only meets repeats across two different records.
      if (j > 0 && c <= list[j - 1]) {
        throw formats::format_error("the children of vertex " + std::to_string(v) +
                                    " are not in increasing order");
      }
      if (parent[c] != 0) {
        throw formats::format_error("vertex " + std::to_string(c) + " is listed by vertex " +
                                    std::to_string(parent[c]) + " and by vertex " +
                                    std::to_string(v));
      }
      parent[c] = v;
      list[j] = c;
    }
  }
  in.expect_end("the last record");
  // Too many children were rejected above, so past this test the total is exactly n - 1, all of
  // them distinct.
  if (listed < n - 1) {
    throw formats::format_error("the records list " + std::to_string(listed) +
                                " children, a tree needs n - 1 = " + std::to_string(n - 1));
  }
  // Exactly one vertex is unlisted now; the tree is whole when all of them
  // are reached from it.
  const int r = root(t);
  std::vector<int> stack = {r};
  int reached = 0;
  // No visited marks are needed: every vertex has at most one parent and the root has none, so
  // each is pushed at most once and the walk ends even if a cycle exists elsewhere. For n = 3 with
  // records "0", "1 3", "1 2", the root is 1, vertices 2 and 3 list each other, and reached stays
  // at 1.
  while (!stack.empty()) {
    int v = stack.back();
    stack.pop_back();
    ++reached;
    for (int c : t.children[v - 1]) stack.push_back(c);
  }
  if (reached < n) {
    throw formats::format_error("only " + std::to_string(reached) + " of " + std::to_string(n) +
                                " vertices are reached from the root " + std::to_string(r) +
                                "; the others form a cycle");
  }
  return t;
}

std::string write(const test& t) {
  std::string out;
  out.reserve(16 * t.children.size() + 16);
  formats::append_int(out, static_cast<long long>(t.children.size()));
  out += '\n';
  for (const std::vector<int>& list : t.children) {
    formats::append_int(out, static_cast<long long>(list.size()));
    for (int c : list) {
      out += ' ';
      formats::append_int(out, c);
    }
    out += '\n';
  }
  return out;
}

// The extents follow the order of `quantities`. Leaves add a count of 0, so a single vertex gives
// 0 for both ends of the child count.
std::vector<formats::extent> measure(const test& t) {
  std::vector<formats::extent> e(std::size(quantities));
  e[0].add(static_cast<long long>(t.children.size()));
  for (const std::vector<int>& c : t.children) e[1].add(static_cast<long long>(c.size()));
  return e;
}

// Marks every listed child and returns the lowest unmarked vertex. The children must already lie
// in 1..n, since they index the marks; parse calls this only after checking that.
int root(const test& t) {
  std::vector<char> listed(t.children.size() + 1, 0);
  for (const std::vector<int>& list : t.children) {
    for (int c : list) listed[c] = 1;
  }
  for (std::size_t v = 1; v <= t.children.size(); ++v) {
    if (!listed[v]) return static_cast<int>(v);
  }
  return 0;  // unreachable for a tree
}

// Needs a valid, non-empty tree, because the root is used as an index. The result must keep the
// order of `classes`. A single vertex belongs to none of them.
std::vector<bool> classify(const test& t) {
  const int n = static_cast<int>(t.children.size());
  const int r = root(t);
  bool path = n >= 3, caterpillar = true;
  for (const std::vector<int>& list : t.children) {
    path = path && list.size() <= 1;
    int inner = 0;  // children that have children
    for (int c : list) inner += t.children[c - 1].empty() ? 0 : 1;
    caterpillar = caterpillar && inner <= 1;
  }
  // If the root lists all n - 1 others, no other vertex can have a child, so its count alone
  // decides.
  const bool star = n >= 3 && static_cast<int>(t.children[r - 1].size()) == n - 1;
  // The shape of a complete binary tree of height h, the children in any
  // order: levels 0..h-2 full, at most one vertex of level h-1 with one
  // child. Levels from a breadth-first pass.
  std::vector<int> order = {r}, depth(n + 1, 0);
  order.reserve(n);
  for (std::size_t k = 0; k < order.size(); ++k) {
    for (int c : t.children[order[k] - 1]) {
      depth[c] = depth[order[k]] + 1;
      order.push_back(c);
    }
  }
  // Breadth-first order never decreases in depth, so the last vertex is one of the deepest.
  const int height = depth[order.back()];
  bool binary = n >= 3;
  int one_child = 0;
  for (int v : order) {
    const std::size_t k = t.children[v - 1].size();
    // Below the full levels, the last level but one may mix counts of 0, 1 and 2. Six vertices
    // with child counts 2 on level 0 and 2 and 1 on level 1 pass; counts 1 and 1 on level 1 fail
    // through one_child.
    if (depth[v] + 1 < height) binary = binary && k == 2;
    if (depth[v] + 1 == height) binary = binary && k <= 2, one_child += k == 1;
  }
  binary = binary && one_child <= 1;
  // Paths and stars also meet the caterpillar condition, so they are excluded here.
  return {path, star, n >= 4 && caterpillar && !path && !star, binary, n >= 2 && r == 1, r != 1};
}

std::vector<test> shrink(const test& t) {
  const int n = static_cast<int>(t.children.size());
  std::vector<test> candidates;
  if (n <= 1) return candidates;
  std::vector<int> parent(n + 1, 0);
  for (int v = 1; v <= n; ++v) {
    for (int c : t.children[v - 1]) parent[c] = v;
  }
  // A leaf: no children. The root with one child goes the same way: its
  // child becomes the root.
  std::vector<int> leaves;
  for (int v = 1; v <= n; ++v) {
    const std::size_t k = t.children[v - 1].size();
    // Dropping a root with several children would leave several unlisted vertices, so it qualifies
    // only with a single child.
    if (k == 0 || (k == 1 && parent[v] == 0)) leaves.push_back(v);
  }
  for (int i : formats::drop_positions(static_cast<int>(leaves.size()))) {
    const int gone = leaves[i];
    // Closes the gap left by the dropped vertex and keeps the relative order, so child lists stay
    // increasing. With gone = 2, a record listing 2 and 4 becomes one listing 3.
    auto renumber = [gone](int v) { return v > gone ? v - 1 : v; };
    test c;
    for (int v = 1; v <= n; ++v) {
      if (v == gone) continue;
      std::vector<int> list;
      for (int child : t.children[v - 1]) {
        if (child != gone) list.push_back(renumber(child));
      }
      c.children.push_back(std::move(list));
    }
    candidates.push_back(std::move(c));
  }
  return candidates;
}

std::vector<formats::rule_input> invalid_by_rule() {
  const long long n = max_n + 1LL;
  std::string text = std::to_string(n) + "\n";
  // A chain in which each vertex lists the next and the last is a leaf: apart from n itself, the
  // records are well formed.
  for (long long v = 1; v < n; ++v) text += "1 " + std::to_string(v + 1) + "\n";
  return {{"n_over_bound.in", text + "0\n"}};
}

}  // namespace children_list
