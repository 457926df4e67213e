// The bounded quantities and the input classes of a format. Quantities:
// what its validator bounds (n, the range of each kind of value, the number
// of commands, the circle's reach), named once beside the format's
// constants, so that the validator, the generators, the runner's bounds
// table and the statements take the same numbers. Classes: the kinds of
// input a test set must show beside its bounds (every value negative, a
// star, a cut of an empty queue), each with valid members. Each format
// header lists its `quantities` and `classes` and gives `measure`, the
// least and greatest of each quantity in one test, and `classify`, the
// classes the test belongs to, both in the order of their lists and both
// on the one parsed test.
//
// O(1); measure and classify are linear in the test (classify O(n log n)
// where it sorts). Tested by tests/formats_test.cpp and through the
// runner's bounds and classes tables by tests/runner_test.cpp.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <iterator>  // std::size of the formats' quantities
#include <string>

namespace formats {

struct quantity {
  const char* name;  // as manifests and statements name it: "n", "value"
  long long lo, hi;  // both included, in the format's units
  int decimals = 0;  // the unit is 10^-decimals (the circle's millionths)
};

// A kind of input: a test may belong to several or to none.
struct input_class {
  const char* name;  // as manifests name it: "negative", "star"
  const char* what;  // for the report: "every value negative"
};

// The least and greatest of one quantity over what was seen; `any` false
// while nothing was (a sequence has no value at n = 0).
struct extent {
  long long least = 0, greatest = 0;
  bool any = false;
  void add(long long v) {
    least = any ? std::min(least, v) : v;
    greatest = any ? std::max(greatest, v) : v;
    any = true;
  }
};

// A value in units of 10^-decimals as people read it: "1000000",
// "-2147483648", "0.000001".
inline std::string decimal_text(long long v, int decimals) {
  if (decimals == 0) return std::to_string(v);
  long long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const std::string fraction = std::to_string(std::llabs(v % scale));
  std::string text(v < 0 ? "-" : "");
  text += std::to_string(std::llabs(v / scale));
  text += '.';
  text.append(static_cast<std::size_t>(decimals) - std::min(fraction.size(), static_cast<std::size_t>(decimals)), '0');
  text += fraction;
  return text;
}

}  // namespace formats
