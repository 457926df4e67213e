// root_report_misses_last, a wrong solution: its scan for the unlisted
// vertex stops one short (v < n) and falls back to vertex 1, so a tree of
// more than one vertex whose root is vertex n gets 1. It must get WA, and
// only a test with its root at n can show it.
#include <iostream>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n;
  std::cin >> n;
  std::vector<bool> listed(n + 1, false);
  for (int v = 1; v <= n; ++v) {
    int k;
    std::cin >> k;
    for (int j = 0; j < k; ++j) {
      int c;
      std::cin >> c;
      listed[c] = true;
    }
  }
  int root = 1;
  for (int v = 1; v < n; ++v) {
    if (!listed[v]) {
      root = v;
      break;
    }
  }
  std::cout << 1 << '\n' << root << '\n';
  return 0;
}
