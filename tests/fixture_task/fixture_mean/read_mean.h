// The mean of the sequence on standard input (n, then n values), which the
// fixture_mean programs print in their own ways; 0 for no values. A
// missing or malformed count or value ends the program with a one-line
// message and exit status 1. O(n) time, O(1) memory.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fixture_mean {

inline double read_mean() {
  long long n = 0, sum = 0;
  if (std::scanf("%lld", &n) != 1 || n < 0) {
    std::fputs("fixture_mean: no count of values\n", stderr);
    std::exit(1);
  }
  for (long long i = 0; i < n; ++i) {
    long long x = 0;
    if (std::scanf("%lld", &x) != 1) {
      std::fputs("fixture_mean: fewer values than the count\n", stderr);
      std::exit(1);
    }
    sum += x;
  }
  return n > 0 ? static_cast<double>(sum) / static_cast<double>(n) : 0;
}

}  // namespace fixture_mean
