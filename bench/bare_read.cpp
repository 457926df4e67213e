// Bare loop for the reader benchmarks: reads every integer token of standard
// input with the default stream set-up and prints their count and sum, so the
// reads cannot be optimised away.
#include <iostream>

int main() {
  long long count = 0, sum = 0;
  for (int x; std::cin >> x;) {
    ++count;
    sum += x;
  }
  std::cout << count << ' ' << sum << '\n';
  return 0;
}
