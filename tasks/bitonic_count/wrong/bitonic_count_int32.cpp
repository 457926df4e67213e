// Wrong solution of the counter task (verdict WA): the quadratic passes with
// the counts kept in unsigned 32-bit integers, which is enough for every
// count since each stays below 1000000007, but the product rise[i] * fall[i]
// is then formed in 32 bits too and wraps modulo 2^32. Right while every
// product stays below 2^32 (short tests); wrong once counts on both sides of
// a peak pass 2^16.
#include <cstdint>
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr std::uint32_t mod = 1000000007;

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_int32");
  const std::vector<int> seq = read_values(n);

  std::vector<std::uint32_t> rise(n, 1), fall(n, 1);
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      if (seq[j] < seq[i]) rise[i] = (rise[i] + rise[j]) % mod;  // below 2^31: no wrap
    }
  }
  for (int i = n - 2; i >= 0; --i) {
    for (int k = n - 1; k > i; --k) {
      if (seq[k] < seq[i]) fall[i] = (fall[i] + fall[k]) % mod;
    }
  }
  long long result = 0;
  for (int i = 0; i < n; ++i) result = (result + rise[i] * fall[i]) % mod;  // the fault
  std::cout << result << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
