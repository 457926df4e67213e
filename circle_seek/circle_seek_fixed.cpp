// circle_seek_fixed: finds the centre of the judge's hidden circle (which holds
// the origin) by bisecting three rays from the origin, up, right and along the
// diagonal x = y, exactly 100 steps each, then asks the 100 points (i, i),
// i = 0..99, ignoring the replies, and sends "! cx cy". 400 queries whatever
// the replies. Numbers in fixed notation with 10 decimals; every query
// flushed, the answer line at exit. Replies other than "YES" and the end of
// input count as "no"; exit status always 0.
//
// Time: 400 round trips. Tested by tasks/circle_seek/tests/circle_dialogue_test.cpp and
// tasks/circle_seek/tests/circle_interact_test.cpp.
#include <array>
#include <iomanip>
#include <iostream>

#include "dialogue.h"

int main() {
  std::cout << std::fixed << std::setprecision(10);
  constexpr int kRays[3][2] = {{0, 1}, {1, 0}, {1, 1}};
  auto hundred_steps = [](int steps, num, num) { return steps == 100; };
  std::array<point, 3> p;
  for (int i = 0; i < 3; ++i) p[i] = boundary_point(kRays[i][0], kRays[i][1], hundred_steps);
  for (int i = 0; i < 100; ++i) ask(static_cast<num>(i), static_cast<num>(i));
  write_answer(std::cout, centre(p[0], p[1], p[2]));
  return 0;
}
