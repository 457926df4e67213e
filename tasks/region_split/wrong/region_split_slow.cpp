// region_split_slow: a slow solution of region_split (expected: TL).
// Its answers are right, but it keeps each region's neighbour list sorted by
// inserting every neighbour at its place in a vector: O(d^2) for a region of
// d neighbours: half a minute for the centre of a star of 10^6 vertices of
// distinct colours, and fast on every tree without a region of huge degree.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<int>> g;  // region tree; g[r] by the vertex on the neighbour's side
std::vector<int> col, dp0, dp1;
// join0[u] (join1[u]): u joins its parent's group when that group begins at
// the parent (when the parent is in its own parent's group).
std::vector<char> join0, join1;
std::vector<int> group_of;  // of each region
int groups = 0;

[[gnu::noinline]] void count(int v, int p) {  // out of dfs's frame
  dp0[v] = dp1[v] = 1;
  int total = 1, best_val = 1, best_begin = 0, best_end = 0;
  const std::vector<int>& near = g[v];
  const int d = static_cast<int>(near.size());
  for (int i = 0; i < d;) {
    if (near[i] == p) {
      ++i;
      continue;
    }
    const int run_col = col[near[i]];
    int j = i, value = 0;
    for (; j < d && (near[j] == p || col[near[j]] == run_col); ++j) {
      const int u = near[j];
      if (u == p) continue;
      const int x = dp0[u], y = dp1[u] - 1;
      value += std::min(x, y) - x;
      total += x;
      if (col[u] == col[p]) {
        dp1[v] += std::min(x, y);
        join1[u] = y <= x;
      } else {
        dp1[v] += x;
      }
    }
    if (value < best_val) {
      best_val = value;
      best_begin = i;
      best_end = j;
    }
    i = j;
  }
  dp0[v] = total;
  if (best_val < 0) {
    dp0[v] += best_val;
    for (int j = best_begin; j < best_end; ++j) {
      const int u = near[j];
      if (u != p) join0[u] = dp1[u] - 1 <= dp0[u];
    }
  }
}

void dfs(int v, int p) {
  for (int u : g[v]) {
    if (u != p) dfs(u, v);
  }
  count(v, p);
}

void fill(int v, int p, int group, bool joined) {
  group_of[v] = group;
  for (int u : g[v]) {
    if (u == p) continue;
    if (joined ? join1[u] : join0[u]) {
      fill(u, v, group, true);
    } else {
      fill(u, v, groups++, false);
    }
  }
}

}  // namespace

// Whole standard input, read as non-negative or negative decimal integers.
struct reader {
  std::string text;
  std::size_t at = 0;
  reader() {
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, got);
  }
  int next() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    long long x = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') x = x * 10 + (text[at++] - '0');
    return static_cast<int>(negative ? -x : x);
  }
};

// Lists stored back to back: list i is items[start[i] .. start[i + 1]).
struct lists {
  std::vector<int> start, items;
};

int main() {
  reader in;
  const int n = in.next();
  std::vector<int> c(n), comp(n, -1), ends;
  for (int& x : c) x = in.next();
  ends.reserve(2 * static_cast<std::size_t>(n));
  for (int i = 0; i + 1 < n; ++i) {
    ends.push_back(in.next() - 1);
    ends.push_back(in.next() - 1);
  }
  std::string().swap(in.text);  // the input text is no longer needed
  lists adj;
  adj.start.assign(n + 1, 0);
  for (int x : ends) ++adj.start[x + 1];
  for (int i = 0; i < n; ++i) adj.start[i + 1] += adj.start[i];
  adj.items.resize(ends.size());
  {
    std::vector<int> next(adj.start.begin(), adj.start.end() - 1);
    for (std::size_t e = 0; e < ends.size(); e += 2) {
      adj.items[next[ends[e]]++] = ends[e + 1];
      adj.items[next[ends[e + 1]]++] = ends[e];
    }
  }
  int k = 0;
  std::vector<int> stack;
  for (int i = 0; i < n; ++i) {
    if (comp[i] != -1) continue;
    stack.push_back(i);
    comp[i] = k;
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      for (int e = adj.start[x]; e < adj.start[x + 1]; ++e) {
        const int y = adj.items[e];
        if (comp[y] == -1 && c[y] == c[x]) {
          comp[y] = k;
          stack.push_back(y);
        }
      }
    }
    ++k;
  }
  lists members;
  members.start.assign(k + 1, 0);
  for (int v = 0; v < n; ++v) ++members.start[comp[v] + 1];
  for (int r = 0; r < k; ++r) members.start[r + 1] += members.start[r];
  members.items.resize(n);
  {
    std::vector<int> next(members.start.begin(), members.start.end() - 1);
    for (int v = 0; v < n; ++v) members.items[next[comp[v]]++] = v;
  }
  g.assign(k, {});
  col.assign(k, 0);
  for (int j = 0; j < n; ++j) col[comp[j]] = c[j];
  {
    // key[r][i]: the vertex on g[r][i]'s side of the edge. Each list is kept
    // in order by inserting every new neighbour at its place.
    std::vector<std::vector<int>> key(k);
    auto insert = [&](int r, int neighbour, int vertex) {
      const auto at = std::upper_bound(key[r].begin(), key[r].end(), vertex);
      g[r].insert(g[r].begin() + (at - key[r].begin()), neighbour);
      key[r].insert(at, vertex);
    };
    for (std::size_t e = 0; e < ends.size(); e += 2) {
      const int a = ends[e], b = ends[e + 1];
      if (comp[a] == comp[b]) continue;
      insert(comp[a], comp[b], b);
      insert(comp[b], comp[a], a);
    }
  }
  dp0.assign(k, 0);
  dp1.assign(k, 0);
  join0.assign(k, 0);
  join1.assign(k, 0);
  group_of.assign(k, 0);
  groups = 1;
  dfs(0, 0);
  fill(0, 0, 0, false);
  // Regions by group: group i is order[first[i] .. first[i + 1]).
  std::vector<int> first(groups + 1, 0), order(k);
  for (int r = 0; r < k; ++r) ++first[group_of[r] + 1];
  for (int i = 0; i < groups; ++i) first[i + 1] += first[i];
  {
    std::vector<int> next(first.begin(), first.end() - 1);
    for (int r = 0; r < k; ++r) order[next[group_of[r]]++] = r;
  }
  std::string out = std::to_string(groups) + "\n";
  char digits[16];
  for (int i = 0; i < groups; ++i) {
    int size = 0;
    for (int j = first[i]; j < first[i + 1]; ++j) {
      size += members.start[order[j] + 1] - members.start[order[j]];
    }
    out.append(digits, std::to_chars(digits, digits + 16, size).ptr) += ' ';
    for (int j = first[i]; j < first[i + 1]; ++j) {
      for (int m = members.start[order[j]]; m < members.start[order[j] + 1]; ++m) {
        out.append(digits, std::to_chars(digits, digits + 16, members.items[m] + 1).ptr) += ' ';
      }
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}
