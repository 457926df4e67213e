// circle_seek_two_rays: a wrong solution of the circle task (WA).
//
// Bisects only the rays up and down from the origin (circle_seek's `ask`,
// 100 steps each) and takes the vertical chord through the origin for a
// diameter: it answers the chord's midpoint, (0, (top + bottom) / 2). That
// chord is a diameter only when the centre lies on the y axis, so the answer
// is off by |cx| in x (its y is right: the chord's perpendicular bisector
// holds the centre). Accepted only when |cx| <= 0.001. 200 queries.
#include <iomanip>
#include <iostream>

#include "dialogue.h"

int main() {
  std::cout << std::fixed << std::setprecision(10);
  auto steps = [](int made, num, num) { return made == 100; };
  const point up = boundary_point(0, 1, steps), down = boundary_point(0, -1, steps);
  write_answer(std::cout, {0, (up.y + down.y) / 2});
  return 0;
}
