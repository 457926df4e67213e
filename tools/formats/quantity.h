// The bounded quantities of a format: what its validator bounds (n, the
// range of each kind of value, the number of commands, the circle's reach),
// named once beside the format's constants, so that the validator, the
// generators, the runner's bounds table and the statements take the same
// numbers. Each format header lists its `quantities` and gives `measure`,
// the least and greatest of each in one test, in the same order.
//
// O(1); measure is linear in the test. Tested by tests/formats_test.cpp and
// through the runner's bounds table by tests/runner_test.cpp.
#pragma once

#include <algorithm>
#include <iterator>  // std::size of the formats' quantities

namespace formats {

struct quantity {
  const char* name;  // as manifests and statements name it: "n", "value"
  long long lo, hi;  // both included, in the format's units
  int decimals = 0;  // the unit is 10^-decimals (the circle's millionths)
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

}  // namespace formats
