// The circle format; see circle.h.
#include "circle.h"

#include <cmath>

#include "format_support.h"

namespace circle {

namespace {

__extension__ using int128 = __int128;  // squares of millionths reach 10^24

// Works on the digits alone, so no rounding enters: "-3.25" gives whole part 3 and fraction
// 250000, hence -3250000.
long long parse_millionths(formats::strict_reader& in, const char* what) {
  const std::string_view t = in.next_token(what);
  const std::size_t sign = t[0] == '-' ? 1 : 0;
  const std::size_t point = t.find('.');
  const std::size_t whole_end = point == std::string_view::npos ? t.size() : point;
  const std::size_t whole = whole_end - sign;
  const std::size_t fraction = point == std::string_view::npos ? 0 : t.size() - point - 1;
  // The test for a missing whole part comes first, so a lone "-" fails before t[sign] would be
  // read past its end. It also turns away ".5", and the fraction test turns away "5.".
  bool ok = whole >= 1 && !(t[sign] == '0' && whole > 1) &&
            (point == std::string_view::npos || (fraction >= 1 && fraction <= 6));
  for (std::size_t i = sign; ok && i < t.size(); ++i) {
    // Only the first point is exempt, so a second one fails as a non-digit.
    ok = i == point || (t[i] >= '0' && t[i] <= '9');
  }
  if (!ok) {
    throw formats::format_error(std::string(what) +
                                ": expected a decimal number with at most 6 digits after the "
                                "point, found " + formats::quoted(t));
  }
  // At most 6 whole digits keep the scaled value below 10^12, far inside a long long.
  if (whole > 6) {
    throw formats::format_error(std::string(what) + ": " + formats::quoted(t) + " is far too large");
  }
  long long value = 0;
  for (std::size_t i = sign; i < whole_end; ++i) value = value * 10 + (t[i] - '0');
  long long frac = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    // Missing places count as zeros, so ".5" after the whole part becomes 500000, not 5.
    frac = frac * 10 + (i < fraction ? t[point + 1 + i] - '0' : 0);
  }
  value = value * unit + frac;
  // Tested on the scaled value, so "-0" and "-0.000" are both caught while "-0.000001" passes.
  if (sign == 1 && value == 0) {
    throw formats::format_error(std::string(what) + ": " + formats::quoted(t) + " is a negative zero");
  }
  return sign == 1 ? -value : value;
}

void append_number(std::string& out, long long v) {
  // The sign is written separately because the whole part of a number such as -0.5 is 0 and would
  // lose it.
  if (v < 0) out += '-';
  const long long a = v < 0 ? -v : v;
  formats::append_int(out, a / unit);
  out += '.';
  std::string digits = std::to_string(a % unit);
  // The remainder needs its leading zeros back: 50 millionths are written as "000050".
  out.append(decimals - digits.size(), '0');
  out += digits;
}

}  // namespace

// Compares squares in integers, so boundary cases are exact: centre 3 4 with radius 5 puts the
// origin on the circle and is a fault.
const char* fault(const test& t) {
  if (t.r <= 0) return "the radius is not positive";
  const int128 d2 = static_cast<int128>(t.x) * t.x + static_cast<int128>(t.y) * t.y;
  if (d2 >= static_cast<int128>(t.r) * t.r) return "the origin is not strictly inside the circle";
  const long long room = reach * unit - t.r;  // |centre| must stay below it
  // The sign of room is tested first, since a negative room would square to a positive number and
  // could pass.
  if (room <= 0 || d2 >= static_cast<int128>(room) * room) {
    return "|centre| + r is not below 1000000: a ray leaves the circle too far out";
  }
  return nullptr;
}

test parse(const std::string& text) {
  formats::strict_reader in(text);
  test t;
  t.x = parse_millionths(in, "x");
  t.y = parse_millionths(in, "y");
  t.r = parse_millionths(in, "r");
  in.expect_end("r");
  if (const char* f = fault(t)) throw formats::format_error(f);
  return t;
}

std::string write(const test& t) {
  std::string out;
  append_number(out, t.x);
  out += ' ';
  append_number(out, t.y);
  out += ' ';
  append_number(out, t.r);
  out += '\n';
  return out;
}

std::vector<formats::extent> measure(const test& t) {
  std::vector<formats::extent> e(std::size(quantities));
  e[0].add(t.r);
  // |centre| rounded down: the root of x^2 + y^2 (below 10^24), corrected
  // to the exact integer root after the floating estimate.
  const int128 d2 = static_cast<int128>(t.x) * t.x + static_cast<int128>(t.y) * t.y;
  long long d = static_cast<long long>(std::sqrt(static_cast<long double>(d2)));
  while (d > 0 && static_cast<int128>(d) * d > d2) --d;
  while (static_cast<int128>(d + 1) * (d + 1) <= d2) ++d;
  // Rounding down keeps this within the quantity's bound: in a valid circle |centre| is below the
  // integer room, so d is at most room - 1 and the sum at most reach * unit - 1.
  e[1].add(d + t.r);
  return e;
}

std::vector<bool> classify(const test& t) {
  // The quadrants exclude zero coordinates, so exactly one of the first five holds; a centre at
  // the origin counts as on an axis. The two radius limits are inclusive, and a radius between
  // them is in neither class.
  return {t.x == 0 || t.y == 0,         t.x > 0 && t.y > 0,   t.x < 0 && t.y > 0,
          t.x < 0 && t.y < 0,           t.x > 0 && t.y < 0,   t.r <= reach / 1000 * unit,
          t.r >= reach / 5 * 2 * unit};
}

std::vector<test> shrink(const test&) { return {}; }

std::vector<formats::rule_input> invalid_by_rule() { return {}; }

}  // namespace circle
