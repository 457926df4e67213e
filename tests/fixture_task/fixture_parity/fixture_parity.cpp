// fixture_parity: the first even value of a sequence, or -1 when it has
// none; the reference of a fixture task whose checker accepts any even
// value of the input. O(n) time and memory. Verified by `runner fixture_parity`.
#include <cstdio>

#include "read_values.h"

int main() {
  for (long long x : fixture_parity::read_values()) {
    if (x % 2 == 0) {
      std::printf("%lld\n", x);
      return 0;
    }
  }
  std::puts("-1");
}
