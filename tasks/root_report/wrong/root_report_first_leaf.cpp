// root_report_first_leaf, a wrong solution: it mistakes the root for the
// first vertex without children, the first record that reads 0. That holds
// for no tree of more than one vertex, so it must get WA.
#include <iostream>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n;
  std::cin >> n;
  int leaf = 0;
  for (int v = 1; v <= n; ++v) {
    int k;
    std::cin >> k;
    for (int j = 0; j < k; ++j) {
      int c;
      std::cin >> c;
    }
    if (k == 0 && leaf == 0) leaf = v;
  }
  std::cout << 1 << '\n' << leaf << '\n';
  return 0;
}
