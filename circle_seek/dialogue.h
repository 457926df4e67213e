// The circle finders' shared dialogue: the query `ask`, the bisection of one
// ray from the origin and the centre of the circle through three boundary
// points. circle_seek.cpp and circle_seek_fixed.cpp pick the third ray, the
// stopping rule and the extra queries; everything else lives here.
//
// Numbers are `num` (80-bit long double) throughout and never narrowed.
// A ray (dx, dy) is the set of points (dx*t, dy*t), t >= 0; the judge must say
// "YES" on it up to the boundary and something else beyond, which lies at a
// distance below 1000000.
//
// Time: one query line and one reply word per bisection step; memory O(1).
// Tested by tasks/circle_seek/tests/circle_centre_test.cpp (centre),
// tasks/circle_seek/tests/circle_dialogue_test.cpp (bytes on the wire) and
// tasks/circle_seek/tests/circle_interact_test.cpp (against the judge).
#pragma once

#include <ostream>

using num = long double;

struct point {
  num x, y;
};

// The width threshold: the double nearest to 0.001, widened exactly (so a
// little above 0.001). Also the guard on the first chord's slope in centre().
inline const num kWidth = static_cast<num>(0.001);

// Writes "? x y\n" to standard output, flushes, reads one reply word and
// returns whether it is exactly "YES". At end of input it reads nothing and
// returns false, so the caller's fixed number of queries still runs out.
bool ask(num x, num y);

// Bisects the distance along ray (dx, dy) between 0 and 1000000, one query per
// step, until done(steps made, lo, hi) holds (tested after every step, so at
// least one query). Returns (dx*lo, dy*lo): the farthest point answered "YES",
// or the origin when none was.
template <class Done>
point boundary_point(int dx, int dy, Done done) {
  num lo = 0, hi = 1000000;
  for (int steps = 1;; ++steps) {
    num mid = (lo + hi) * static_cast<num>(0.5);
    if (ask(static_cast<num>(dx) * mid, static_cast<num>(dy) * mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (done(steps, lo, hi)) break;
  }
  return {static_cast<num>(dx) * lo, static_cast<num>(dy) * lo};
}

// Centre of the circle through p1, p2, p3: where the perpendicular bisectors
// of p1p2 and p2p3 meet. cy comes from the bisector of p1p2 unless the slope A
// of p1p2 is below kWidth in magnitude (strictly; a NaN slope keeps p1p2).
// Equal x coordinates or equal slopes give infinities or NaNs, unguarded.
point centre(point p1, point p2, point p3);

// Writes "! cx cy\n" in the stream's number format; a NaN is written "nan"
// whatever its sign bit, infinities as "inf" / "-inf".
void write_answer(std::ostream& out, point c);
