// Stands in for a program that never finishes: burns CPU time in an endless loop.
int main() {
  // Each write to the volatile counter must happen, so the loop cannot be
  // optimised away (an empty endless loop would be undefined behaviour).
  volatile unsigned long spins = 0;
  for (;;) spins = spins + 1;
}
