// children_gen: test generator for the children-list trees of root_report.
//
//   children_gen -n N -shape S -root R [more arguments, which only change the seed]
//
// N in 1..10^6 vertices. The tree is built over 0..n-1, vertex 0 its root,
// every other vertex v below an earlier one, by its shape:
//   random       below a uniform earlier vertex (depth about ln n)
//   star         below 0
//   deep         the first n - n / 10 vertices a path; each other vertex
//                continues the branch just made (one in two) or starts one
//                below a uniform path vertex, so branches are short
//   bushy        below a uniform vertex of 0..(v - 1) / w, w the integer
//                cube root of n (at least 2): about w children each, and
//                at most 4 levels below the root
//   caterpillar  a path of the first (n + 1) / 2 vertices, each other vertex
//                below a uniform one of them
//   binary       below (v - 1) / 2: the complete binary tree
// Then the vertex numbers are shuffled, and R places the root's number:
//   any          where the shuffle put it (uniform in 1..n)
//   1, n         at 1 or at n (the vertex that had that number takes the
//                root's)
// The lists come out in increasing order, as the format has them. A bad
// option is the fail verdict (exit 3).
//
// Time and memory O(n). Tested by tests/generators_test.cpp.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "children_list.h"
#include "bounded_opt.h"
#include "gen.h"

namespace {

void shuffle(std::vector<int>& a) {
  for (int i = 1; i < static_cast<int>(a.size()); ++i) std::swap(a[i], a[rnd.next(0, i)]);
}

// parent[v] < v for v >= 1; parent[0] = -1.
std::vector<int> build(int n, const std::string& shape) {
  std::vector<int> parent(n, -1);
  const int path = n - n / 10;
  const int spine = (n + 1) / 2;
  int width = 2;
  while (static_cast<long long>(width + 1) * (width + 1) * (width + 1) <= n) ++width;
  for (int v = 1; v < n; ++v) {
    if (shape == "random") parent[v] = rnd.next(0, v - 1);
    else if (shape == "star") parent[v] = 0;
    else if (shape == "deep") {
      parent[v] = v < path || rnd.next(0, 1) == 0 ? v - 1 : rnd.next(0, path - 1);
    } else if (shape == "bushy") parent[v] = rnd.next(0, (v - 1) / width);
    else if (shape == "binary") parent[v] = (v - 1) / 2;
    else parent[v] = v < spine ? v - 1 : rnd.next(0, spine - 1);  // caterpillar
  }
  return parent;
}

}  // namespace

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const int n = bounded_opt("n", children_list::min_n, children_list::max_n);
  const std::string shape = opt<std::string>("shape");
  if (shape != "random" && shape != "star" && shape != "deep" && shape != "bushy" &&
      shape != "caterpillar" && shape != "binary") {
    quit_fail("unknown shape '" + shape + "'");
  }
  const std::string root = opt<std::string>("root");
  if (root != "any" && root != "1" && root != "n") {
    quit_fail("root must be any, 1 or n, but '" + root + "' given");
  }

  const std::vector<int> parent = build(n, shape);

  // label[v]: the 1-based number of vertex v.
  std::vector<int> label(n);
  for (int v = 0; v < n; ++v) label[v] = v + 1;
  shuffle(label);
  if (root != "any") {
    const int wanted = root == "1" ? 1 : n;
    for (int v = 0; v < n; ++v) {
      if (label[v] == wanted) {
        std::swap(label[v], label[0]);
        break;
      }
    }
  }
  std::vector<int> vertex(n + 1);
  for (int v = 0; v < n; ++v) vertex[label[v]] = v;

  // Visiting the children by increasing number keeps every list in order.
  children_list::test t;
  t.children.resize(n);
  for (int c = 1; c <= n; ++c) {
    const int p = parent[vertex[c]];
    if (p >= 0) t.children[label[p] - 1].push_back(c);
  }

  const std::string text = children_list::write(t);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
