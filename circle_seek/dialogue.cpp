// ask, the centre computation and the answer line of the circle finders; see
// dialogue.h.
#include "dialogue.h"

#include <cmath>
#include <iostream>
#include <string>

bool ask(num x, num y) {
  std::cout << "? " << x << " " << y << "\n" << std::flush;
  std::string word;  // stays empty when the input has ended
  std::cin >> word;
  return word == "YES";
}

point centre(point p1, point p2, point p3) {
  const auto [x1, y1] = p1;
  const auto [x2, y2] = p2;
  const auto [x3, y3] = p3;
  const num half = static_cast<num>(0.5);
  num a = (y2 - y1) / (x2 - x1);
  num b = (y3 - y2) / (x3 - x2);
  num cx = ((a * b) * (y1 - y3) + (x1 + x2) * b - (x2 + x3) * a) / ((b - a) + (b - a));
  num cy = std::fabs(a) < kWidth ? (cx - (x2 + x3) * half) * (-1 / b) + (y2 + y3) * half
                                 : (cx - (x1 + x2) * half) * (-1 / a) + (y1 + y2) * half;
  return {cx, cy};
}

static void write_coord(std::ostream& out, num v) {
  if (std::isnan(v)) {
    out << "nan";
  } else {
    out << v;
  }
}

void write_answer(std::ostream& out, point c) {
  out << "! ";
  write_coord(out, c.x);
  out << " ";
  write_coord(out, c.y);
  out << "\n";
}
