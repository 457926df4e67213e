// Bare loop for bench/region_split.sh: reads every integer token of standard
// input with region_split's stream set-up (unsynchronised, untied) and
// prints their count and sum, so the reads cannot be optimised away.
#include <iostream>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::cout.tie(nullptr);
  long long count = 0, sum = 0;
  for (int x; std::cin >> x;) {
    ++count;
    sum += x;
  }
  std::cout << count << ' ' << sum << '\n';
  return 0;
}
