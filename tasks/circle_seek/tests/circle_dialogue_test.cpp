// circle_seek and circle_seek_fixed end to end on scripted replies: the exact
// query lines at the points that matter, how reply words are read, the fixed
// query counts on empty input, and the always-"YES" judge.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

// The lines a finder writes when fed `replies`; checks exit status 0, an
// empty standard error and a last line that ends in "\n".
std::vector<std::string> dialogue(const std::string& program, const std::string& replies) {
  run_result r = run_program(program_path(program), {}, {.input = replies});
  EXPECT_EQ(r.exit_code, 0) << program;
  EXPECT_EQ(r.err, "") << program;
  EXPECT_TRUE(!r.out.empty() && r.out.back() == '\n') << program;
  std::vector<std::string> lines;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

std::string query(long double x, long double y) {
  char text[128];
  std::snprintf(text, sizeof text, "? %.10Lf %.10Lf", x, y);
  return text;
}

std::string repeat(const std::string& word, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += word + "\n";
  return s;
}

TEST(CircleDialogue, QueryLines) {
  struct Case { std::string program, replies; std::size_t line; std::string text; };
  const std::vector<Case> cases = {
      {"circle_seek", "", 0, "? 0.0000000000 500000.0000000000"},
      {"circle_seek_fixed", "", 0, "? 0.0000000000 500000.0000000000"},
      {"circle_seek", "", 30, "? 500000.0000000000 0.0000000000"},
      {"circle_seek_fixed", "", 100, "? 500000.0000000000 0.0000000000"},
      {"circle_seek", "", 60, "? 0.0000000000 -500000.0000000000"},
      {"circle_seek_fixed", "", 200, "? 500000.0000000000 500000.0000000000"},
      {"circle_seek", "NO\n", 1, "? 0.0000000000 250000.0000000000"},
      {"circle_seek_fixed", "NO\n", 1, "? 0.0000000000 250000.0000000000"},
      {"circle_seek", "YES\n", 1, "? 0.0000000000 750000.0000000000"},
      {"circle_seek_fixed", "YES\n", 1, "? 0.0000000000 750000.0000000000"},
      {"circle_seek", "", 29, "? 0.0000000000 0.0009313226"},
      {"circle_seek_fixed", "", 300, "? 0.0000000000 0.0000000000"},
      {"circle_seek_fixed", "", 399, "? 99.0000000000 99.0000000000"},
      // A reply line with two words answers two queries.
      {"circle_seek", "YES YES\n", 2, "? 0.0000000000 875000.0000000000"},
      {"circle_seek", "NO YES\nYES", 3, "? 0.0000000000 437500.0000000000"},
      // Leading whitespace, line breaks included, is skipped.
      {"circle_seek", "\n\n \t YES\n", 1, "? 0.0000000000 750000.0000000000"},
      // Only "YES" exactly is positive.
      {"circle_seek", "yes\n", 1, "? 0.0000000000 250000.0000000000"},
      {"circle_seek", "Yes\n", 1, "? 0.0000000000 250000.0000000000"},
      {"circle_seek", "YESS\n", 1, "? 0.0000000000 250000.0000000000"},
      {"circle_seek", "YES.\n", 1, "? 0.0000000000 250000.0000000000"},
      {"circle_seek_fixed", "YE\n", 1, "? 0.0000000000 250000.0000000000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = dialogue(c.program, c.replies);
    ASSERT_GT(lines.size(), c.line) << c.program;
    EXPECT_EQ(lines[c.line], c.text) << c.program << " replies \"" << c.replies << "\"";
  }
}

// Whatever the replies, and without waiting when there are none: a fixed
// number of query lines, then the answer line, then nothing. With no "YES"
// every boundary point is the origin, so the centre is not a number.
TEST(CircleDialogue, FixedQueryCountWhateverTheReplies) {
  struct Case { std::string program; std::size_t queries; std::string replies; };
  const std::vector<Case> cases = {
      {"circle_seek", 90, ""},
      {"circle_seek_fixed", 400, ""},
      {"circle_seek", 90, repeat("NO", 200)},
      {"circle_seek_fixed", 400, repeat("garbage", 500)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = dialogue(c.program, c.replies);
    ASSERT_EQ(lines.size(), c.queries + 1) << c.program;
    for (std::size_t i = 0; i < c.queries; ++i) {
      EXPECT_EQ(lines[i].rfind("? ", 0), 0u) << c.program << " line " << i;
    }
    EXPECT_EQ(lines.back(), "! nan nan") << c.program;
  }
}

// Along every ray circle_seek asks at 1000000 * (1 - 2^-k), k = 1..30, and its
// boundary points (0, T), (T, 0), (0, -T), T = 1000000 - 1000000/2^30, give
// the centre (0, 0).
TEST(CircleDialogue, AlwaysYesCircleSeek) {
  std::vector<std::string> lines = dialogue("circle_seek", repeat("YES", 90));
  ASSERT_EQ(lines.size(), 91u);
  const int rays[3][2] = {{0, 1}, {1, 0}, {0, -1}};
  for (int ray = 0; ray < 3; ++ray) {
    for (int k = 1; k <= 30; ++k) {
      const long double d = 1000000.0L - 1000000.0L / static_cast<long double>(1LL << k);
      EXPECT_EQ(lines[30 * ray + k - 1], query(rays[ray][0] * d, rays[ray][1] * d))
          << "ray " << ray << " step " << k;
    }
  }
  EXPECT_EQ(lines[29], "? 0.0000000000 999999.9990686774");
  EXPECT_EQ(lines[90], "! 0.0000000000 0.0000000000");
}

// circle_seek_fixed halves until its bounds meet at 1000000 itself, which is
// then asked again and again; P2 = (1000000, 0) and P3 = (1000000, 1000000)
// share an x coordinate, so the unguarded centre is not a number.
TEST(CircleDialogue, AlwaysYesCircleSeekFixed) {
  std::vector<std::string> lines = dialogue("circle_seek_fixed", repeat("YES", 400));
  ASSERT_EQ(lines.size(), 401u);
  EXPECT_EQ(lines[1], "? 0.0000000000 750000.0000000000");
  EXPECT_EQ(lines[99], "? 0.0000000000 1000000.0000000000");
  EXPECT_EQ(lines[199], "? 1000000.0000000000 0.0000000000");
  EXPECT_EQ(lines[299], "? 1000000.0000000000 1000000.0000000000");
  EXPECT_EQ(lines[301], "? 1.0000000000 1.0000000000");
  EXPECT_EQ(lines[400], "! nan nan");
}

}  // namespace
