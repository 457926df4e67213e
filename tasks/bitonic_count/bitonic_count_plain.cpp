// The passes of bitonic_count in their plain form, for the benchmark and for
// the bit-for-bit comparison in tasks/bitonic_count/tests/bitonic_test.cpp: 64-bit tables, a
// branch per comparison and one 64-bit remainder per addition. Same input,
// output and stream set-up as bitonic_count, read and written through the
// formatted stream operators (bitonic_count's reader reproduces them, which
// tests/token_io_test.cpp checks against this program's system calls).
#include <cstdlib>
#include <iostream>
#include <vector>

constexpr long long mod = 1000000007;

long long modsum(long long a, long long b) { return (a + b) % mod; }

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n;
  if (!(std::cin >> n)) {
    std::cerr << "bitonic_count_plain: n is missing or is not a 32-bit integer\n";
    return 1;
  }
  if (n < 0) {
    std::cerr << "bitonic_count_plain: n is negative\n";
    return 1;
  }
  // Values the input does not supply count as 0, from the first failed read on.
  std::vector<int> seq(n, 0);
  for (int& v : seq) {
    if (!(std::cin >> v)) {
      v = 0;
      break;
    }
  }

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
