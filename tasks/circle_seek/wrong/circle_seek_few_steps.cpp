// circle_seek_few_steps: a wrong solution of the circle task (WA).
//
// Finds the chords through the origin along the x and the y axis (four rays,
// bisected with circle_seek's `ask`) and answers their midpoints, which is
// right: the perpendicular bisector of a chord passes through the centre. The
// mistake is the stopping width: it stops at 0.004, reasoning that the errors
// of a chord's two ends, each below the width, cancel in the midpoint. They
// cancel only on average; the midpoint is off by up to half the width,
// about 0.0019, beyond the judge's 0.001 on circles where the two ends'
// errors differ by more than 0.002. 28 queries a ray, 112 in all.
#include <iomanip>
#include <iostream>

#include "dialogue.h"

int main() {
  std::cout << std::fixed << std::setprecision(10);
  const num width = 0.004L;
  auto narrow = [&](int, num lo, num hi) { return hi - lo <= width; };
  const point right = boundary_point(1, 0, narrow), left = boundary_point(-1, 0, narrow);
  const point up = boundary_point(0, 1, narrow), down = boundary_point(0, -1, narrow);
  write_answer(std::cout, {(right.x + left.x) / 2, (up.y + down.y) / 2});
  return 0;
}
