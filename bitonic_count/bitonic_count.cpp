// bitonic_count: reads n, then n integers, and prints the number of bitonic
// subsequences modulo 1000000007. A subsequence is a non-empty choice of
// positions; it is bitonic when its values rise strictly up to one peak and
// fall strictly after it. Values that the input does not supply (it ends or
// holds a token that is not a 32-bit integer) count as 0; a missing or
// negative n ends with a message on stderr and exit status 1.
//
// rise[i] counts the strictly rising subsequences ending at i, fall[i] the
// strictly falling ones starting at i; rise[i] * fall[i] counts those with
// their peak at i.
//
// Time O(n^2): n(n-1)/2 comparisons per pass, in a branch-free loop that
// the compiler vectorises. Memory 12 bytes per value. Tested by
// tests/bitonic_test.cpp, against bitonic_enum and against
// tasks/bitonic_count/bitonic_count_plain.cpp (one remainder per addition).
#include <cstdint>
#include <iostream>
#include <vector>

#include "sequence_input.h"

constexpr long long mod = 1000000007;

// (a + b) mod 1000000007 for a + b >= 0 that fits in 64 bits.
long long modsum(long long a, long long b) { return (a + b) % mod; }

// Sum of counts[j] over the j in [0, len) with seq[j] < pivot. Every count
// is below mod < 2^30 and len < 2^31, so the sum stays below 2^61 and one
// remainder of it equals a remainder per addition. The select is a product
// rather than a branch so the loop vectorises (SSE2: 32-bit compares,
// 64-bit sums).
static std::uint64_t sum_where_less(const int* seq, const std::uint32_t* counts, int len,
                                    int pivot) {
  std::uint64_t sum = 0;
  for (int j = 0; j < len; ++j) sum += counts[j] * static_cast<std::uint32_t>(seq[j] < pivot);
  return sum;
}

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_count");
  const std::vector<int> seq = read_values(n);

  // Entries stay below mod, so 32 bits hold them.
  std::vector<std::uint32_t> rise(n, 1), fall(n, 1);
  for (int i = 1; i < n; ++i) {
    rise[i] = modsum(rise[i], sum_where_less(seq.data(), rise.data(), i, seq[i]));
  }
  for (int i = n - 2; i >= 0; --i) {
    fall[i] = modsum(fall[i], sum_where_less(seq.data() + i + 1, fall.data() + i + 1,
                                             n - 1 - i, seq[i]));
  }

  long long result = 0;
  for (int i = 0; i < n; ++i) result = modsum(result, static_cast<long long>(rise[i]) * fall[i]);
  std::cout << result << '\n';
  return 0;
}
