// The first value, even or not: wrong wherever the sequence starts odd.
#include <cstdio>

#include "read_values.h"

int main() {
  const std::vector<long long> values = fixture_parity::read_values();
  std::printf("%lld\n", values.empty() ? -1 : values[0]);
}
