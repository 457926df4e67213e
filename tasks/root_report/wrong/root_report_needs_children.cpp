// root_report_needs_children, a wrong solution: it looks for the root only
// among the vertices that have children (a root is somebody's parent, it
// reasons), which holds for every tree but the one of a single vertex.
// There it prints the line 1 alone. It must get WA, on n = 1.
#include <iostream>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n;
  std::cin >> n;
  std::vector<bool> listed(n + 1, false), parent(n + 1, false);
  for (int v = 1; v <= n; ++v) {
    int k;
    std::cin >> k;
    parent[v] = k > 0;
    for (int j = 0; j < k; ++j) {
      int c;
      std::cin >> c;
      listed[c] = true;
    }
  }
  std::cout << 1 << '\n';
  for (int v = 1; v <= n; ++v) {
    if (parent[v] && !listed[v]) {
      std::cout << v << '\n';
      break;
    }
  }
  return 0;
}
