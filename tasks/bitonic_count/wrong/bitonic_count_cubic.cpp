// Slow solution of the counter task (verdict TL): right answers, but for
// each peak it counts the rising subsequences on its left and the falling
// ones on its right afresh, with a quadratic pass on each side, instead of
// reusing one table per direction. About n^3 / 3 steps: it passes the short
// tests and is over the time limit on the long ones.
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_cubic");
  const std::vector<int> seq = read_values(n);

  long long result = 0;
  std::vector<long long> up(n), down(n);
  for (int peak = 0; peak < n; ++peak) {
    // up[j]: rising subsequences that end at j, for j <= peak.
    for (int j = 0; j <= peak; ++j) {
      up[j] = 1;
      for (int k = 0; k < j; ++k) {
        if (seq[k] < seq[j]) up[j] = (up[j] + up[k]) % mod;
      }
    }
    // down[j]: falling subsequences that start at j, for j >= peak.
    for (int j = n - 1; j >= peak; --j) {
      down[j] = 1;
      for (int k = n - 1; k > j; --k) {
        if (seq[k] < seq[j]) down[j] = (down[j] + down[k]) % mod;
      }
    }
    result = (result + up[peak] * down[peak]) % mod;
  }
  std::cout << result << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
