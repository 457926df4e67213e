// fixture_parity_last: the last even value, or -1; another right answer,
// which only the task's checker accepts where it differs from the
// reference's. Verified by `runner fixture_parity`.
#include <cstdio>

#include "read_values.h"

int main() {
  long long last = -1;
  bool any = false;
  for (long long x : fixture_parity::read_values()) {
    if (x % 2 == 0) {
      last = x;
      any = true;
    }
  }
  std::printf("%lld\n", any ? last : -1);
}
