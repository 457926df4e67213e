// bitonic_enum: reads the input of bitonic_count (n, then n integers) and
// prints the exact number of bitonic subsequences, with no modulus, by
// testing every non-empty subset of positions. Equal to bitonic_count's
// answer whenever that count is below 1000000007. Values the input does not
// supply count as 0, as in bitonic_count; a missing or negative n, and an
// n above 62 (where the subsets no longer fit in a 64-bit mask), end with a
// message on stderr and exit status 1.
//
// Time O(n 2^n): 2^n - 1 subsets, each scanned up to its first fault.
// Memory 4 bytes per value. Tested by tasks/bitonic_count/tests/bitonic_test.cpp, against
// bitonic_count under stress.
#include <cstdint>
#include <iostream>
#include <vector>

#include "sequence_input.h"

// Whether the positions set in `mask` (bit i for position i) hold values
// that rise strictly to one peak and then fall strictly.
static bool is_bitonic(const std::vector<int>& seq, std::uint64_t mask) {
  bool taken = false;  // nothing taken yet is a state of its own, not a value
  bool falling = false;
  int last = 0;
  for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1) {
    const int v = seq[__builtin_ctzll(rest)];
    if (!taken) {
      taken = true;
    } else if (falling) {
      if (v >= last) return false;
    } else if (v == last) {
      return false;
    } else if (v < last) {
      falling = true;
    }
    last = v;
  }
  return true;
}

int main() try {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  const int n = read_count("bitonic_enum");
  if (n > 62) {
    std::cerr << "bitonic_enum: n is above 62, so a subset of positions does not fit in a "
                 "signed 64-bit mask\n";
    return 1;
  }
  const std::vector<int> seq = read_values(n);

  long long subset_count = 0;
  const std::uint64_t bound = std::uint64_t{1} << n;
  for (std::uint64_t mask = 1; mask < bound; ++mask) subset_count += is_bitonic(seq, mask);
  std::cout << subset_count << '\n';
  return 0;
} catch (const bad_count&) {
  return 1;
}
