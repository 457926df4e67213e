// circle_seek_chords: a circle finder that holds the tolerance on every
// circle of the task, the judge package's accepted solution.
//
// The midpoint of any chord lies on the perpendicular through the centre.
// The horizontal chord through the origin (which is inside) gives cx as the
// midpoint of its ends; its midpoint (cx, 0) is inside too, and the vertical
// chord through it gives cy the same way. Each end is bisected 60 times over
// at most 2 * 10^6, to within 2 * 10^6 / 2^60 < 2 * 10^-12, so both
// coordinates are off by far less than 0.001 however close the boundary
// passes to the origin: no end point is ever divided by a small difference,
// unlike the centre of three boundary points. 240 queries, O(1) memory.
//
// Tested by the circle task's manifest (every test OK) and its stress lines.
#include <iomanip>
#include <iostream>

#include "dialogue.h"

namespace {

constexpr int kSteps = 60;

// The farthest point answered "YES" on the ray from `from` in direction
// (dx, dy), bisected over distances 0..2000000.
point chord_end(point from, num dx, num dy) {
  num lo = 0, hi = 2000000;
  for (int step = 0; step < kSteps; ++step) {
    const num mid = (lo + hi) / 2;
    (ask(from.x + dx * mid, from.y + dy * mid) ? lo : hi) = mid;
  }
  return {from.x + dx * lo, from.y + dy * lo};
}

}  // namespace

int main() {
  std::cout << std::fixed << std::setprecision(12);
  const point right = chord_end({0, 0}, 1, 0), left = chord_end({0, 0}, -1, 0);
  const point middle = {(right.x + left.x) / 2, 0};
  const point top = chord_end(middle, 0, 1), bottom = chord_end(middle, 0, -1);
  write_answer(std::cout, {middle.x, (top.y + bottom.y) / 2});
  return 0;
}
