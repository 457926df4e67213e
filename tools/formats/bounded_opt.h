// The size options of the test generators: an int option that must lie in
// [min, max], both included, as the format's bounds say. Out of bounds is
// the fail verdict, "NAME must be in MIN..MAX, but V given". O(1).
// Tested through every generator by tests/generators_test.cpp.
#pragma once

#include <string>

#include "gen.h"

inline int bounded_opt(const std::string& name, int min, int max) {
  const int v = opt<int>(name);
  if (v < min || v > max) {
    quit_fail(name + " must be in " + std::to_string(min) + ".." + std::to_string(max) + ", but " +
              std::to_string(v) + " given");
  }
  return v;
}
