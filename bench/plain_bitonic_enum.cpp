// bitonic_enum in its plain form, for the system-call comparison in
// tests/token_io_test.cpp: the same subset test, the values through
// `std::cin >>` (the missing ones 0), the count through `std::cout <<`,
// unsynchronised and untied as bitonic_enum. Keeps to 0 <= n <= 62.
// Time O(n 2^n), memory 4 bytes per value.
#include <cstdint>
#include <iostream>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n = 0;
  std::cin >> n;
  std::vector<int> seq(n, 0);
  for (int& v : seq) {
    if (!(std::cin >> v)) {
      v = 0;
      break;
    }
  }
  long long subset_count = 0;
  for (std::uint64_t mask = 1; mask < (std::uint64_t{1} << n); ++mask) {
    bool taken = false, falling = false, bitonic = true;
    int last = 0;
    for (int i = 0; i < n && bitonic; ++i) {
      if ((mask >> i & 1) == 0) continue;
      const int v = seq[i];
      if (taken && (v == last || (falling && v > last))) bitonic = false;
      if (taken && v < last) falling = true;
      taken = true;
      last = v;
    }
    subset_count += bitonic;
  }
  std::cout << subset_count << '\n';
  return 0;
}
