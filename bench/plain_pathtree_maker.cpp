// pathtree_maker in its plain form, for bench/road.sh and the system-call
// comparison in tests/token_io_test.cpp: the same draw on the generator
// layer, one children list per vertex, every number through `std::cout <<`
// with the first line ended by std::endl. Writes pathtree_maker's bytes for
// every n >= 1. Time O(n), memory one list per vertex.
#include <iostream>
#include <utility>
#include <vector>

#include "gen.h"

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const int n = opt<int>("n");
  std::vector<int> parent(n, -1);
  const int r = rnd.next(0, n - 1);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::swap(order[0], order[r]);
  for (int i = 1; i < n; ++i) parent[order[i]] = order[i - 1];
  std::vector<std::vector<int>> children(n);
  for (int v = 0; v < n; ++v) {
    if (parent[v] != -1) children[parent[v]].push_back(v);
  }
  std::cout << n << std::endl;
  for (int v = 0; v < n; ++v) {
    std::cout << children[v].size();
    for (int c : children[v]) std::cout << ' ' << c + 1;
    std::cout << '\n';
  }
  return 0;
}
