// Wrong solution of the counter task (verdict WA): the quadratic passes
// over the sequence framed by sentinels at positions 0 and n + 1 that stand
// for minus infinity, but hold -1, as if the values were never negative.
// Every subsequence is counted as a chain from the sentinel, so a value of
// -1 or below never starts a rising part nor ends a falling one. Right on
// non-negative values, wrong on most sequences with negative ones.
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_sentinel");
  const std::vector<int> values = read_values(n);
  std::vector<int> seq(n + 2, -1);  // the fault: -1 is no minus infinity
  for (int i = 0; i < n; ++i) seq[i + 1] = values[i];

  // rise[i]: rising chains from the sentinel at 0 to i; fall[i]: falling
  // chains from i to the sentinel at n + 1.
  std::vector<long long> rise(n + 2, 0), fall(n + 2, 0);
  rise[0] = 1;
  fall[n + 1] = 1;
  for (int i = 1; i <= n; ++i) {
    for (int j = 0; j < i; ++j) {
      if (seq[j] < seq[i]) rise[i] = (rise[i] + rise[j]) % mod;
    }
  }
  for (int i = n; i >= 1; --i) {
    for (int k = n + 1; k > i; --k) {
      if (seq[k] < seq[i]) fall[i] = (fall[i] + fall[k]) % mod;
    }
  }
  long long result = 0;
  for (int i = 1; i <= n; ++i) result = (result + rise[i] * fall[i]) % mod;
  std::cout << result << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
