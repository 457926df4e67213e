// The circle finders' centre computation and answer line, called directly:
// the worked rows, the guard on the first chord's slope (strict at the
// threshold, both signs) and the text of infinite and NaN coordinates.
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue.h"

namespace {

std::string answer_line(point c) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(10);
  write_answer(out, c);
  return out.str();
}

TEST(CircleCentre, WorkedRows) {
  struct Case { point p1, p2, p3; num cx, cy; std::string line; };
  const std::vector<Case> cases = {
      // A = -2, B = 2: cy from the bisector of p1p2.
      {{0, 4}, {2, 0}, {0, -4}, -3, 0, "! -3.0000000000 0.0000000000\n"},
      // A = 0: cy from the bisector of p2p3.
      {{0, 0}, {2, 0}, {0, -4}, 1, -2, "! 1.0000000000 -2.0000000000\n"},
      // A = -2, B = 3.
      {{0, 4}, {2, 0}, {3, 3}, 1, 2, "! 1.0000000000 2.0000000000\n"},
  };
  for (const Case& c : cases) {
    point got = centre(c.p1, c.p2, c.p3);
    EXPECT_EQ(got.x, c.cx) << c.line;
    EXPECT_EQ(got.y, c.cy) << c.line;
    EXPECT_EQ(answer_line(got), c.line);
  }
}

// p1 = (0, 0), p2 = (1, s), p3 = (3, s): A = s and B = 0, so the bisector of
// p2p3 is vertical and cy taken from it is NaN (0 times an infinite slope),
// while the bisector of p1p2 gives the true centre (2, (s*s - 3) / (2*s)).
TEST(CircleCentre, SlopeGuardIsStrictAtTheThreshold) {
  const num below = std::nextafter(kWidth, num(0));
  EXPECT_GT(kWidth, 0.001L) << "the double nearest 0.001 lies above it";
  EXPECT_EQ(kWidth, static_cast<num>(0.001));
  for (num s : {kWidth, -kWidth, below, -below, num(0.5), num(-3)}) {
    point c = centre({0, 0}, {1, s}, {3, s});
    EXPECT_EQ(c.x, 2) << s;
    if (std::fabs(s) < kWidth) {
      EXPECT_TRUE(std::isnan(c.y)) << s;
    } else {
      const num exact = (s * s - 3) / (2 * s);
      EXPECT_NEAR(static_cast<double>(c.y), static_cast<double>(exact),
                  1e-15 * std::fabs(static_cast<double>(exact)))
          << s;
    }
  }
}

TEST(CircleCentre, UnguardedDegenerateInputs) {
  // p2 on ray 1 (no "YES" on ray 2): every slope is infinite.
  point c = centre({0, 4}, {0, 0}, {0, -4});
  EXPECT_TRUE(std::isnan(c.x));
  EXPECT_TRUE(std::isnan(c.y));
  EXPECT_EQ(answer_line(c), "! nan nan\n");
  // Collinear points: B equals A, so the bisectors are parallel.
  c = centre({0, 2}, {1, 1}, {2, 0});
  EXPECT_TRUE(std::isinf(c.x));
}

TEST(CircleCentre, AnswerLineText) {
  const num inf = std::numeric_limits<num>::infinity();
  const num nan = std::numeric_limits<num>::quiet_NaN();
  struct Case { point c; std::string line; };
  const std::vector<Case> cases = {
      {{inf, -inf}, "! inf -inf\n"},
      {{nan, -nan}, "! nan nan\n"},  // the sign of a NaN is not shown
      {{-500000, 1000000.0L / (1 << 30)}, "! -500000.0000000000 0.0009313226\n"},
      // Rounded to nearest from the full value; a negative value keeps its sign.
      {{2.99999999996L, -0.00000000004L}, "! 3.0000000000 -0.0000000000\n"},
      {{0.00000000006L, 123.45678901234L}, "! 0.0000000001 123.4567890123\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(answer_line(c.c), c.line);
}

}  // namespace
