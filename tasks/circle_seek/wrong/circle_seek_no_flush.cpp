// circle_seek_no_flush: a wrong solution of the circle task (TL).
//
// Finds the chords through the origin along the x and the y axis (four rays,
// 64 bisection steps each, every query flushed) and answers their midpoints,
// which is accurate. On small circles, where the vertical chord is shorter
// than 20, it first checks the centre with one more query, written by a
// helper that forgets to flush: the query stays in the program's buffer,
// the judge never sees it, and both wait for each other until the wall clock
// ends the run. Correct answers on every other circle.
#include <cstdio>
#include <string_view>

namespace {

using num = long double;

// Reads one reply word; true when it is "YES". The end of input is "no".
bool reply() {
  char word[8];
  return std::scanf("%7s", word) == 1 && std::string_view(word) == "YES";
}

bool ask(num x, num y) {
  std::printf("? %.12Lf %.12Lf\n", x, y);
  std::fflush(stdout);
  return reply();
}

bool check(num x, num y) {
  std::printf("? %.12Lf %.12Lf\n", x, y);  // the missing flush
  return reply();
}

// The distance from the origin at which ray (dx, dy) leaves the circle, to
// within 10^6 / 2^64: the last distance answered YES.
num boundary(int dx, int dy) {
  num lo = 0, hi = 1000000;
  for (int step = 0; step < 64; ++step) {
    const num mid = (lo + hi) / 2;
    (ask(dx * mid, dy * mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace

int main() {
  const num right = boundary(1, 0), left = boundary(-1, 0);
  const num up = boundary(0, 1), down = boundary(0, -1);
  const num cx = (right - left) / 2, cy = (up - down) / 2;
  if (up + down < 20) check(cx, cy);
  std::printf("! %.12Lf %.12Lf\n", cx, cy);
  return 0;
}
