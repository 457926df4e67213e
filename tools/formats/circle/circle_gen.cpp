// circle_gen: test generator for the circle task: a hidden circle "x y r"
// for circle_judge, with the origin strictly inside and |centre| + r below
// 10^6, every number with 6 digits after the point.
//
//   circle_gen -shape S [more arguments, such as -n N, which only change the seed]
//
// All draws are exact integers in millionths (no floating point but the
// direction of near_edge), so a command line gives the same bytes anywhere:
//   random     r uniform in 1..10^6 - 1, centre uniform in the disc of
//              radius 0.99 * min(r, 10^6 - r) around the origin
//   deep       r in 2..666666, centre within min(r / 2, 0.99 * (10^6 - r))
//   small      r in 1..10, centre within 0.99 * r
//   large      r in 499000..500000, centre within 1000
//   near_edge  r in 1..500000, the origin 0.01..min(1, r / 10) inside the
//              boundary, in a uniform direction
//   axis       r as random, the centre on one of the four half-axes, at a
//              distance uniform in 0..0.99 * min(r, 10^6 - r)
// An unknown shape is the fail verdict (exit 3).
//
// Time and memory O(1). Tested by tests/generators_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "circle.h"
#include "gen.h"

namespace {

__extension__ using int128 = __int128;

constexpr long long kUnit = circle::unit;
constexpr long long kReach = circle::reach * circle::unit;

long long uniform(long long lo, long long hi) { return lo + rnd.next(hi - lo + 1); }

// A point uniform in the disc of radius d (millionths) around the origin.
void point_in_disc(long long d, long long& x, long long& y) {
  do {
    x = uniform(-d, d);
    y = uniform(-d, d);
  } while (static_cast<int128>(x) * x + static_cast<int128>(y) * y > static_cast<int128>(d) * d);
}

}  // namespace

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const std::string shape = opt<std::string>("shape");
  if (shape != "random" && shape != "deep" && shape != "small" && shape != "large" &&
      shape != "near_edge" && shape != "axis") {
    quit_fail("unknown shape '" + shape + "'");
  }

  circle::test t;
  do {
    if (shape == "random") {
      t.r = uniform(kUnit, kReach - kUnit);
      point_in_disc(std::min(t.r, kReach - t.r) / 100 * 99, t.x, t.y);
    } else if (shape == "deep") {
      t.r = uniform(2 * kUnit, kReach / 3 * 2);
      point_in_disc(std::min(t.r / 2, (kReach - t.r) / 100 * 99), t.x, t.y);
    } else if (shape == "small") {
      t.r = uniform(kUnit, 10 * kUnit);
      point_in_disc(t.r / 100 * 99, t.x, t.y);
    } else if (shape == "large") {
      t.r = uniform(kReach / 2 - 1000 * kUnit, kReach / 2);
      point_in_disc(1000 * kUnit, t.x, t.y);
    } else if (shape == "axis") {
      t.r = uniform(kUnit, kReach - kUnit);
      const long long d = uniform(0, std::min(t.r, kReach - t.r) / 100 * 99);
      const int side = static_cast<int>(uniform(0, 3));
      t.x = side == 0 ? d : side == 1 ? -d : 0;
      t.y = side == 2 ? d : side == 3 ? -d : 0;
    } else {  // near_edge
      t.r = uniform(kUnit, kReach / 2);
      const long long gap = uniform(kUnit / 100, std::min(kUnit, t.r / 10));
      long long dx, dy;
      do point_in_disc(kUnit, dx, dy);
      while (dx == 0 && dy == 0);
      const long double scale =
          static_cast<long double>(t.r - gap) / std::sqrt(static_cast<long double>(dx) * dx +
                                                          static_cast<long double>(dy) * dy);
      t.x = std::llround(dx * scale);
      t.y = std::llround(dy * scale);
    }
  } while (circle::fault(t) != nullptr);  // only rounding in near_edge can miss

  const std::string text = circle::write(t);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
