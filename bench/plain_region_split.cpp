// region_split in its plain form, for bench/region_split.sh and the
// system-call comparison in tests/token_io_test.cpp: the design's stages as
// written, with a list per vertex and per region, the recursive dfs and
// fill_sets on the programs' 256 MiB stack, every token through
// `std::cin >>` and every number through `std::cout <<`, unsynchronised and
// untied as region_split. Prints region_split's bytes for every tree with
// positive colours (the task's); keeps to the contract (no checks).
// Time O(n), memory a few lists per vertex.
#include <algorithm>
#include <iostream>
#include <vector>

namespace plain {

std::vector<std::vector<int>> g;
std::vector<int> col, dp0, dp1;
std::vector<std::vector<int>> chosen0, chosen1, answer;
int cnt_new_set = 0;

void dfs(int v, int p) {
  const int k = static_cast<int>(g.size());
  int best_val = k + 1;
  std::vector<int> cur, best;
  cur.reserve(g[v].size());
  best.reserve(g[v].size());
  dp0[v] = 1;
  dp1[v] = 1;
  int total = 1, run_col = -1, run_min = 0, run_sum = 0;
  auto close_run = [&] {
    if (run_min - run_sum < best_val) {
      best_val = run_min - run_sum;
      best = cur;
    }
  };
  for (int u : g[v]) {
    if (u == p) continue;
    dfs(u, v);
    if (col[u] != run_col) {
      if (run_col != -1) close_run();
      run_col = col[u];
      run_min = 0;
      run_sum = 0;
      cur.clear();
    }
    const int x = dp0[u], y = dp1[u] - 1;
    if (col[u] == col[p]) {
      dp1[v] += std::min(x, y);
      if (y <= x) chosen1[v].push_back(u);
    } else {
      dp1[v] += x;
    }
    run_min += std::min(x, y);
    run_sum += x;
    total += x;
    if (y <= x) cur.push_back(u);
  }
  if (run_col != -1) close_run();
  if (best_val < 0) {
    dp0[v] = total + best_val;
    chosen0[v] = best;
  } else {
    dp0[v] = total;
  }
}

void fill_sets(int v, int p, int group, int flag, std::vector<bool>& visited) {
  if (visited[v]) return;
  visited[v] = true;
  answer[group].push_back(v);
  for (int u : flag != 0 ? chosen1[v] : chosen0[v]) fill_sets(u, v, group, 1, visited);
  for (int u : g[v]) {
    if (u == p || visited[u]) continue;
    ++cnt_new_set;
    fill_sets(u, v, cnt_new_set, 0, visited);
  }
}

std::vector<std::vector<int>> solve_for_compressed() {
  const int k = static_cast<int>(g.size());
  dp0.resize(k, 0);
  dp1.resize(k, 0);
  chosen0.resize(k);
  chosen1.resize(k);
  dfs(0, 0);
  answer.resize(dp0[0]);
  std::vector<bool> visited(k, false);
  fill_sets(0, 0, cnt_new_set, 0, visited);
  return answer;
}

void solve() {
  int n = 0;
  std::cin >> n;
  if (n == 0) {
    std::cout << 0 << '\n';
    return;
  }
  std::vector<int> vertex_col(n);
  for (int& c : vertex_col) {
    std::cin >> c;
    c -= 1;
  }
  std::vector<std::vector<int>> adj(n);
  for (int i = 0; i + 1 < n; ++i) {
    int a = 0, b = 0;
    std::cin >> a >> b;
    --a;
    --b;
    adj[a].push_back(b);
    adj[b].push_back(a);
  }
  std::vector<int> comp(n, -1);
  std::vector<std::vector<int>> members;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (comp[i] != -1) continue;
    members.emplace_back();
    std::vector<int> stack{i};
    while (!stack.empty()) {
      const int x = stack.back();
      stack.pop_back();
      comp[x] = k;
      members[k].push_back(x);
      for (int y : adj[x]) {
        if (vertex_col[y] == vertex_col[x] && comp[y] == -1) stack.push_back(y);
      }
    }
    ++k;
  }
  g.resize(k);
  col.resize(k);
  for (int j = 0; j < n; ++j) {
    const int r = comp[j];
    col[r] = vertex_col[j];
    for (int y : adj[j]) {
      if (comp[y] != r) g[comp[y]].push_back(r);
    }
  }
  const std::vector<std::vector<int>> groups = solve_for_compressed();
  std::cout << groups.size() << '\n';
  for (const std::vector<int>& group : groups) {
    std::vector<int> vertices;
    for (int r : group) vertices.insert(vertices.end(), members[r].begin(), members[r].end());
    std::cout << vertices.size() << ' ';
    for (int w : vertices) std::cout << w + 1 << ' ';
    std::cout << '\n';
  }
}

}  // namespace plain

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::cout.tie(nullptr);
  plain::solve();
  return 0;
}
