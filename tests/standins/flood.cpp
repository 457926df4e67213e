// Stands in for a program that writes without end: 1 GiB of digits to
// standard output, far past any output limit.
#include <unistd.h>

#include <cstring>

int main() {
  static char block[1 << 16];
  std::memset(block, '7', sizeof block);
  for (int i = 0; i < (1 << 14); ++i) {
    if (write(1, block, sizeof block) < 0) return 1;
  }
}
