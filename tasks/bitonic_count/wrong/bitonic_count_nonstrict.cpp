// Wrong solution of the counter task (verdict WA): the quadratic passes
// compare with <= instead of <, so an equal value may continue a rise or a
// fall (5 5 is counted). Right on every sequence of distinct values, wrong
// as soon as two equal values occur.
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count_nonstrict");
  const std::vector<int> seq = read_values(n);

  std::vector<long long> rise(n, 1), fall(n, 1);
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      if (seq[j] <= seq[i]) rise[i] = (rise[i] + rise[j]) % mod;  // the fault: <=
    }
  }
  for (int i = n - 2; i >= 0; --i) {
    for (int k = n - 1; k > i; --k) {
      if (seq[k] <= seq[i]) fall[i] = (fall[i] + fall[k]) % mod;  // the fault: <=
    }
  }
  long long result = 0;
  for (int i = 0; i < n; ++i) result = (result + rise[i] * fall[i]) % mod;
  std::cout << result << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
