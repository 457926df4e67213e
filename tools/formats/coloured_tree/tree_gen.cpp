// tree_gen: test generator for the coloured tree input of region_split.
//
//   tree_gen -n N -shape S [-colours K] [more arguments, which only change the seed]
//
// N in 1..10^6 vertices. The tree is built over 0..n-1 by its shape:
//   random       each vertex v >= 1 below a uniform earlier vertex
//   path         v below v - 1
//   star         every vertex below 0
//   caterpillar  a path of the first (n + 1) / 2 vertices, each other vertex
//                below a uniform one of them
//   binary       v below (v - 1) / 2: the complete binary tree
//   alternating  a path whose colours cycle through the palette along it
//                (K = 2: the deepest region tree)
//   extreme      a random tree coloured from INT_MIN, INT_MAX, 0, -1
//   distinct     a random tree, every vertex its own colour (1..n)
// Every shape but extreme and distinct reads K in 1..2147483647 and colours from the
// palette 1..K (uniform, except alternating); K = 1 colours all alike.
// Then the vertex numbers are shuffled, the edges are written in random
// order and each edge in a random orientation. A bad option is the fail
// verdict (exit 3).
//
// Time and memory O(n). Tested by tests/generators_test.cpp.
#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "coloured_tree.h"
#include "bounded_opt.h"
#include "gen.h"

namespace {

void shuffle(std::vector<int>& a) {
  for (int i = 1; i < static_cast<int>(a.size()); ++i) std::swap(a[i], a[rnd.next(0, i)]);
}

}  // namespace

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const int n = bounded_opt("n", coloured_tree::min_n, coloured_tree::max_n);
  const std::string shape = opt<std::string>("shape");

  const bool random_tree = shape == "random" || shape == "extreme" || shape == "distinct";
  const bool path = shape == "path" || shape == "alternating";
  if (!random_tree && !path && shape != "star" && shape != "caterpillar" && shape != "binary") {
    quit_fail("unknown shape '" + shape + "'");
  }

  // parent[v] < v for v >= 1, in construction order.
  std::vector<int> parent(n, -1);
  const int spine = (n + 1) / 2;
  for (int v = 1; v < n; ++v) {
    if (random_tree) parent[v] = rnd.next(0, v - 1);
    else if (path) parent[v] = v - 1;
    else if (shape == "star") parent[v] = 0;
    else if (shape == "caterpillar") parent[v] = v < spine ? v - 1 : rnd.next(0, spine - 1);
    else parent[v] = (v - 1) / 2;  // binary
  }

  std::vector<int> colour(n);
  if (shape == "extreme") {
    const int special[] = {INT_MIN, INT_MAX, 0, -1};
    for (int& c : colour) c = special[rnd.next(0, 3)];
  } else if (shape == "distinct") {
    for (int v = 0; v < n; ++v) colour[v] = v + 1;
  } else {
    const int k = opt<int>("colours");
    if (k < 1) quit_fail("colours must be at least 1, but " + std::to_string(k) + " given");
    for (int v = 0; v < n; ++v) colour[v] = shape == "alternating" ? 1 + v % k : rnd.next(1, k);
  }

  std::vector<int> label(n);
  for (int v = 0; v < n; ++v) label[v] = v + 1;
  shuffle(label);
  std::vector<int> order(n - 1);
  for (int i = 0; i < n - 1; ++i) order[i] = i + 1;
  shuffle(order);

  coloured_tree::test t;
  t.colours.resize(n);
  for (int v = 0; v < n; ++v) t.colours[label[v] - 1] = colour[v];
  t.edges.reserve(n - 1);
  for (int v : order) {
    std::pair<int, int> e = {label[parent[v]], label[v]};
    if (rnd.next(0, 1) == 1) std::swap(e.first, e.second);
    t.edges.push_back(e);
  }

  const std::string text = coloured_tree::write(t);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
