// Stands in for a program that closes its standard output and then computes
// without end.
#include <unistd.h>

int main() {
  close(1);
  volatile unsigned long spins = 0;
  for (;;) spins = spins + 1;
}
