// fixture_sum: the sum of a sequence (n, then n 32-bit values), in 64 bits:
// the accepted program of the fixture task (tests/fixture_task/).
//
// O(n) time, O(1) memory. Tested through the runner by
// tests/fixture_task/tasks/fixture_sum/tests/fixture_sum_test.cpp.
#include <cstdio>

int main() {
  long long n = 0;
  if (std::scanf("%lld", &n) != 1 || n < 0) {
    std::fputs("fixture_sum: expected the count n\n", stderr);
    return 1;
  }
  long long sum = 0;
  for (long long i = 0; i < n; ++i) {
    long long v = 0;
    if (std::scanf("%lld", &v) != 1) {
      std::fputs("fixture_sum: fewer values than n\n", stderr);
      return 1;
    }
    sum += v;
  }
  std::printf("%lld\n", sum);
}
