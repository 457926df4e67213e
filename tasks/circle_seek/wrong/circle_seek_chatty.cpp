// circle_seek_chatty: a wrong solution of the circle task (PE).
//
// Finds the chords through the origin along the x and the y axis (four rays,
// circle_seek's `ask`), 100 bisection steps each, and answers their
// midpoints, which would be accurate. But before answering it asks once more,
// whether the centre it found lies inside the circle, "to be safe": query 401,
// one more than the judge allows, which ends the dialogue as a protocol
// violation on every test.
#include <iomanip>
#include <iostream>

#include "dialogue.h"

int main() {
  std::cout << std::fixed << std::setprecision(10);
  auto steps = [](int made, num, num) { return made == 100; };
  const point right = boundary_point(1, 0, steps), left = boundary_point(-1, 0, steps);
  const point up = boundary_point(0, 1, steps), down = boundary_point(0, -1, steps);
  const point c{(right.x + left.x) / 2, (up.y + down.y) / 2};
  ask(c.x, c.y);  // always YES for a right centre, so nothing to act on
  write_answer(std::cout, c);
  return 0;
}
