// fixture_sum_int32: fixture_sum's wrong solution, the sum kept in 32 bits
// (wrapping, as two's complement does), so every test whose sum leaves the
// 32-bit range gets WA.
//
// O(n) time, O(1) memory. Tested through the runner by
// tests/fixture_task/tasks/fixture_sum/tests/fixture_sum_test.cpp.
#include <cstdint>
#include <cstdio>

int main() {
  long long n = 0;
  if (std::scanf("%lld", &n) != 1 || n < 0) return 1;
  std::uint32_t sum = 0;
  for (long long i = 0; i < n; ++i) {
    long long v = 0;
    if (std::scanf("%lld", &v) != 1) return 1;
    sum += static_cast<std::uint32_t>(v);
  }
  std::printf("%d\n", static_cast<std::int32_t>(sum));
}
