// Wrong solution of the counter task (verdict WA): it splits the bitonic
// subsequences into the rising ones, the falling ones and those with values
// on both sides of the peak, and adds the three counts, but a lone value is
// both rising and falling, so every position is counted twice as a peak on
// its own: the answer is n too large, on every test.
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_double_peak");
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
  long long result = 0;
  for (int i = 0; i < n; ++i) {
    const long long both_sides = (rise[i] + mod - 1) % mod * ((fall[i] + mod - 1) % mod) % mod;
    result = (result + rise[i] + fall[i] + both_sides) % mod;  // the fault: no - 1
  }
  std::cout << result << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
