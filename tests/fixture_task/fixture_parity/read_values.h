// The values of the sequence on standard input (n, then n values), for the
// fixture_parity programs. A missing or malformed count or value ends the
// program with a one-line message and exit status 1. O(n) time and memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fixture_parity {

inline std::vector<long long> read_values() {
  long long n = 0;
  if (std::scanf("%lld", &n) != 1 || n < 0) {
    std::fputs("fixture_parity: no count of values\n", stderr);
    std::exit(1);
  }
  std::vector<long long> values(static_cast<std::size_t>(n));
  for (long long& x : values) {
    if (std::scanf("%lld", &x) != 1) {
      std::fputs("fixture_parity: fewer values than the count\n", stderr);
      std::exit(1);
    }
  }
  return values;
}

}  // namespace fixture_parity
