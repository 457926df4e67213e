// The passes of bitonic_count in their plain form, for the benchmark and for
// the bit-for-bit comparison in tests/bitonic_test.cpp: 64-bit tables, a
// branch per comparison and one 64-bit remainder per addition. Same input,
// output and stream set-up as bitonic_count.
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

long long modsum(long long a, long long b) { return (a + b) % mod; }

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_plain");
  const std::vector<int> seq = read_values(n);

  std::vector<long long> rise(n, 1), fall(n, 1);
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      if (seq[j] < seq[i]) rise[i] = modsum(rise[i], rise[j]);
    }
  }
  for (int i = n - 2; i >= 0; --i) {
    for (int k = n - 1; k > i; --k) {
      if (seq[k] < seq[i]) fall[i] = modsum(fall[i], fall[k]);
    }
  }
  long long result = 0;
  for (int i = 0; i < n; ++i) result = (result + rise[i] * fall[i]) % mod;
  std::cout << result << '\n';
  return 0;
}
