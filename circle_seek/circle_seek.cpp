// circle_seek: finds the centre of the judge's hidden circle (which holds the
// origin) by bisecting three rays from the origin, up, right and down, until
// the interval is at most kWidth wide (always 30 queries per ray, 90 in all),
// then sends "! cx cy". Numbers in fixed notation with 10 decimals; every query
// flushed, the answer line at exit. Replies other than "YES" and the end of
// input count as "no"; exit status always 0.
//
// Time: 90 round trips. Tested by tasks/circle_seek/tests/circle_dialogue_test.cpp and
// tasks/circle_seek/tests/circle_interact_test.cpp.
#include <array>
#include <iomanip>
#include <iostream>

#include "dialogue.h"

int main() {
  std::cout << std::fixed << std::setprecision(10);
  constexpr int kRays[3][2] = {{0, 1}, {1, 0}, {0, -1}};
  auto narrow = [](int, num lo, num hi) { return hi - lo <= kWidth; };
  std::array<point, 3> p;
  for (int i = 0; i < 3; ++i) p[i] = boundary_point(kRays[i][0], kRays[i][1], narrow);
  write_answer(std::cout, centre(p[0], p[1], p[2]));
  return 0;
}
