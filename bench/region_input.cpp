// Input maker for bench/region_split.sh: writes a tree with coloured vertices
// in region_split's input format, for a shape and a vertex count n >= 2.
//   path        the path 1-2-..-n, colours alternating 1 2
//   random      each vertex hangs below a random earlier one, 3 colours at
//               random; vertex numbers and edge order shuffled
//   star        centre 1 with colour 1, leaves alternating colours 2 3
//   caterpillar a spine of n/2 vertices alternating 1 2, each with one leg
//               of a random colour 1..3
// Fixed seed, so every run writes the same bytes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 3 || std::atoi(argv[2]) < 2) {
    std::cerr << "usage: region_input path|random|star|caterpillar N (N >= 2)\n";
    return 2;
  }
  const char* shape = argv[1];
  const int n = std::atoi(argv[2]);
  std::mt19937 rng(1);
  std::vector<int> colour(n + 1);
  std::vector<std::pair<int, int>> edges;
  if (std::strcmp(shape, "path") == 0) {
    for (int v = 1; v <= n; ++v) colour[v] = 2 - v % 2;
    for (int v = 1; v < n; ++v) edges.push_back({v, v + 1});
  } else if (std::strcmp(shape, "random") == 0) {
    std::vector<int> label(n + 1);
    std::iota(label.begin(), label.end(), 0);
    std::shuffle(label.begin() + 1, label.end(), rng);
    for (int v = 1; v <= n; ++v) colour[v] = 1 + static_cast<int>(rng() % 3);
    for (int v = 2; v <= n; ++v) edges.push_back({label[1 + rng() % (v - 1)], label[v]});
    std::shuffle(edges.begin(), edges.end(), rng);
  } else if (std::strcmp(shape, "star") == 0) {
    colour[1] = 1;
    for (int v = 2; v <= n; ++v) {
      colour[v] = 2 + v % 2;
      edges.push_back({1, v});
    }
  } else if (std::strcmp(shape, "caterpillar") == 0) {
    const int spine = (n + 1) / 2;
    for (int v = 1; v <= spine; ++v) colour[v] = 2 - v % 2;
    for (int v = spine + 1; v <= n; ++v) colour[v] = 1 + static_cast<int>(rng() % 3);
    for (int v = 1; v < spine; ++v) edges.push_back({v, v + 1});
    for (int v = spine + 1; v <= n; ++v) edges.push_back({v - spine, v});
  } else {
    std::cerr << "region_input: unknown shape " << shape << '\n';
    return 2;
  }
  std::ios::sync_with_stdio(false);
  std::cout << n << '\n';
  for (int v = 1; v <= n; ++v) std::cout << colour[v] << (v == n ? '\n' : ' ');
  for (auto [a, b] : edges) std::cout << a << ' ' << b << '\n';
  return 0;
}
