// fixture_grid_gen: the task's own test generator, written by `runner --new
// --own-format` as a working example.
//
//   fixture_grid_gen -n N -m M -fill P [more arguments, which only change the seed]
//
// An N x M grid (1 <= N, M <= 1000) in which each cell is '#' with P percent
// odds (0 <= P <= 100), else '.'. A bad option is the fail verdict (exit 3).
//
// O(N M) time, O(M) memory. Verified by `runner fixture_grid`, whose validator
// checks every test it writes.
#include <cstdio>
#include <string>

#include "gen.h"

namespace {

int bounded(const char* name, int lo, int hi) {
  const int v = opt<int>(name);
  if (v < lo || v > hi) {
    quit_fail(std::string(name) + " must lie in " + std::to_string(lo) + ".." + std::to_string(hi) + ", but " +
              std::to_string(v) + " given");
  }
  return v;
}

}  // namespace

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const int n = bounded("n", 1, 1000), m = bounded("m", 1, 1000), fill = bounded("fill", 0, 100);
  std::printf("%d %d\n", n, m);
  std::string row(m, '.');
  for (int i = 0; i < n; ++i) {
    for (char& cell : row) cell = rnd.next(0, 99) < fill ? '#' : '.';
    std::printf("%s\n", row.c_str());
  }
}
