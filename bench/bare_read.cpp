// Bare loop for the reader benchmarks: reads every integer token of standard
// input and prints their count and sum, so the reads cannot be optimised
// away. With the argument "untied" it first sets the streams up as the fast
// readers do (unsynchronised, standard input untied); otherwise it keeps the
// defaults.
#include <cstring>
#include <iostream>

int main(int argc, char* argv[]) {
  if (argc > 1 && std::strcmp(argv[1], "untied") == 0) {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::cout.tie(nullptr);
  }
  long long count = 0, sum = 0;
  for (int x; std::cin >> x;) {
    ++count;
    sum += x;
  }
  std::cout << count << ' ' << sum << '\n';
  return 0;
}
