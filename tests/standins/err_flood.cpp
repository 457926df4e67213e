// Stands in for a program that talks too much on standard error: 64 MiB
// there, then the right answer on standard output (0, for one zero).
#include <unistd.h>

#include <cstring>
#include <iostream>

int main() {
  static char block[1 << 16];
  std::memset(block, 'e', sizeof block);
  for (int i = 0; i < 1024; ++i) {
    if (write(2, block, sizeof block) < 0) return 1;
  }
  std::cout << "0\n";
}
