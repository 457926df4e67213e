// Test-only program, linked with the same stack set-up as every program.
// Usage: stack_probe LEVELS STATUS [ARGS...]
// Recurses LEVELS deep with a frame of a little over 200 bytes, then prints
// the depth reached, echoes ARGS and the first word of standard input, and
// returns STATUS, so one run shows that depth, arguments, streams and the
// exit status all survive the stack switch.
#include <cstdlib>
#include <iostream>
#include <string>

static long long descend(long long level) {
  volatile unsigned char frame[192];
  for (int i = 0; i < 192; ++i) frame[i] = static_cast<unsigned char>(level);
  if (level == 0) return 0;
  return 1 + descend(level - 1) + (frame[level % 192] & 0);
}

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  long long depth = descend(std::atoll(argv[1]));
  std::string word;
  std::cin >> word;
  std::cout << depth;
  for (int i = 3; i < argc; ++i) std::cout << ' ' << argv[i];
  std::cout << '\n' << word << '\n';
  return std::atoi(argv[2]);
}
