// root_report_quadratic, a slow solution: for each vertex 1, 2, .. in turn
// it searches all the records for that vertex and stops at the first one
// it does not find. Right, but R * n steps for the root R: quick when the
// root is vertex 1, about 10^12 steps for a tree of 10^6 vertices whose
// root is not near the front. It must get TL (OK on the small tests).
#include <iostream>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n;
  std::cin >> n;
  std::vector<std::vector<int>> children(n + 1);
  for (int v = 1; v <= n; ++v) {
    int k;
    std::cin >> k;
    children[v].resize(k);
    for (int& c : children[v]) std::cin >> c;
  }
  std::cout << 1 << '\n';
  for (int v = 1; v <= n; ++v) {
    bool found = false;
    for (int u = 1; u <= n && !found; ++u) {
      for (int c : children[u]) {
        if (c == v) found = true;
      }
    }
    if (!found) {
      std::cout << v << '\n';
      break;
    }
  }
  return 0;
}
