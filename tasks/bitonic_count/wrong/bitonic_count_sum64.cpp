// Wrong solution of the counter task (verdict WA): the quadratic passes are
// right, but the products rise[i] * fall[i] (each below 2^60) are summed in
// 64 bits with one remainder at the end. The sum wraps modulo 2^64 once a
// few dozen products near 10^18 add up: right on short tests, whose counts
// are small, wrong on long random ones.
#include <cstdint>
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_sum64");
  const std::vector<int> seq = read_values(n);

  std::vector<long long> rise(n, 1), fall(n, 1);
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      if (seq[j] < seq[i]) rise[i] = (rise[i] + rise[j]) % mod;
    }
  }
  for (int i = n - 2; i >= 0; --i) {
    for (int k = n - 1; k > i; --k) {
      if (seq[k] < seq[i]) fall[i] = (fall[i] + fall[k]) % mod;
    }
  }
  std::uint64_t sum = 0;  // the fault: wraps modulo 2^64
  for (int i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(rise[i] * fall[i]);
  std::cout << sum % mod << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
