// bitonic_count: reads n, then n integers, and prints the number of bitonic
// subsequences modulo 1000000007. A subsequence is a non-empty choice of
// positions; it is bitonic when its values rise strictly up to one peak and
// fall strictly after it. Values that the input does not supply (it ends or
// holds a token that is not a 32-bit integer) count as 0; a missing or
// negative n ends with a message on stderr and exit status 1.
//
// rise[i] counts the strictly rising subsequences ending at i, fall[i] the
// strictly falling ones starting at i; rise[i] * fall[i] counts those with
// their peak at i. fall is rise of the reversed sequence, so one pass
// computes both: rise, then the sequence reversed in place, then fall read
// back to front.
//
// Time O(n^2): n(n-1)/2 comparisons per pass, B pivots (positions i) at a
// time against every earlier value on the widest vector unit the processor
// has (less_sums.h; BITONIC_COUNT_PATH forces one, for tests), then the
// B(B-1)/2 pairs inside the block one by one. Memory 12 bytes per value.
// Tested by tasks/bitonic_count/tests/bitonic_test.cpp, against bitonic_enum and against
// tasks/bitonic_count/bitonic_count_plain.cpp (one remainder per addition),
// on every vector unit the machine has; measured by bench/bitonic.sh.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <vector>

#include "less_sums.h"
#include "sequence_input.h"

namespace {

constexpr std::uint64_t mod = 1000000007;

using sums_fn = void (*)(const int*, const std::uint32_t*, int, const int*, std::uint64_t*);

// rise[i] = 1 + sum of rise[j] over j < i with seq[j] < seq[i], mod 1000000007,
// for i in [0, n). Blocks of B positions: sums() covers the j before the block,
// the loop below the j inside it, which are final by then. Each sum is below
// 2^61 (less_sums.h), so one remainder of it equals a remainder per addition.
template <int B, sums_fn sums>
void rising_counts(const int* seq, std::uint32_t* rise, int n) {
  for (int b = 0; b < n; b += B) {
    const int m = std::min(B, n - b);
    int pivots[B];
    std::uint64_t below[B];
    // Pivots past n are INT_MIN, below every value: their sums stay 0.
    for (int p = 0; p < B; ++p) pivots[p] = p < m ? seq[b + p] : INT_MIN;
    sums(seq, rise, b, pivots, below);
    for (int i = b; i < b + m; ++i) {
      std::uint64_t sum = below[i - b];
      for (int j = b; j < i; ++j) sum += rise[j] * static_cast<std::uint32_t>(seq[j] < seq[i]);
      rise[i] = static_cast<std::uint32_t>((1 + sum) % mod);
    }
  }
}

using counts_fn = void (*)(const int*, std::uint32_t*, int);

// Widest first; SSE2 is part of x86-64.
const less_sums::path<counts_fn> paths[] = {
    {"avx512", __builtin_cpu_supports("avx512f") != 0,
     rising_counts<less_sums::kBlock, less_sums::sums_avx512<less_sums::kBlock>>},
    {"avx2", __builtin_cpu_supports("avx2") != 0,
     rising_counts<less_sums::kBlock, less_sums::sums_avx2<less_sums::kBlock>>},
    {"sse2", true, rising_counts<less_sums::kBlock, less_sums::sums_sse2<less_sums::kBlock>>},
};

}  // namespace

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const counts_fn rising = less_sums::choose(paths, "bitonic_count");
  const int n = read_count("bitonic_count");
  std::vector<int> seq = read_values(n);

  // Entries stay below mod, so 32 bits hold them. fall_back[n-1-i] = fall[i].
  std::vector<std::uint32_t> rise(n), fall_back(n);
  rising(seq.data(), rise.data(), n);
  std::reverse(seq.begin(), seq.end());
  rising(seq.data(), fall_back.data(), n);

  std::uint64_t result = 0;
  for (int i = 0; i < n; ++i) {
    result = (result + static_cast<std::uint64_t>(rise[i]) * fall_back[n - 1 - i]) % mod;
  }
  std::cout << result << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
