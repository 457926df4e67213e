// Stands in for a judge that only listens: reads its standard input to the
// end and exits 0 without a verdict (its arguments, a test and a RESULT
// path, are ignored).
#include <unistd.h>

int main() {
  static char block[1 << 16];
  while (read(0, block, sizeof block) > 0) {
  }
}
