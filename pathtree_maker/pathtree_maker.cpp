// pathtree_maker: test generator. Writes a chain-shaped rooted tree on n
// vertices (option -n) in the children-list format: n, then one line per
// vertex "k c1 .. ck" (1-based). The root R is drawn once from the seeded
// generator; the chain is vertex-number order with vertices 1 and R swapped.
// Exit 3 with "FAIL ..." on stderr for a missing or malformed n, for n = 0
// (the draw has an empty range) and for negative n.
//
// Time O(n), memory 8 bytes per vertex. Tested by
// tasks/root_report/tests/pathtree_maker_test.cpp and the generator-to-reporter road.
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "../common/token_io.h"
#include "gen.h"

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  int n = opt<int>("n");
  if (n < 0) quit_fail("n must not be negative, but " + std::to_string(n) + " given");

  std::vector<int> parent(n, -1);
  int r = rnd.next(0, n - 1);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::swap(order[0], order[r]);
  for (int i = 1; i < n; ++i) parent[order[i]] = order[i - 1];

  // In a chain every vertex has at most one child, so each children list is
  // one slot: the child, or -1 for the empty list. `order` is done with once
  // `parent` is built, and its storage takes the slots: peak memory stays at
  // two arrays.
  std::vector<int> children = std::move(order);
  std::fill(children.begin(), children.end(), -1);
  for (int v = 0; v < n; ++v) {
    if (parent[v] != -1) children[parent[v]] = v;
  }

  std::cout << n << std::endl;
  for (int v = 0; v < n; ++v) {
    if (children[v] == -1) {
      token_io::write_stdout("0\n");
    } else {
      token_io::write_stdout("1 ");
      token_io::write_stdout(children[v] + 1);
      token_io::write_stdout('\n');
    }
  }
  return 0;
}
