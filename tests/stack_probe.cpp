// Test-only program, linked with the same stack set-up as every program.
// Usage: stack_probe LEVELS STATUS [ARGS...]
// Recurses LEVELS deep with a frame of at least 224 bytes, then prints the
// depth reached and the stack bytes that the recursion spanned, echoes ARGS
// and the first word of standard input, and returns STATUS. So one run shows
// that depth, arguments, streams and the exit status all survive the switch.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

static std::uintptr_t deepest_frame = 0;

static long long descend(long long level) {
  volatile unsigned char frame[224];
  for (int i = 0; i < 224; ++i) frame[i] = static_cast<unsigned char>(level);
  if (level == 0) {
    deepest_frame = reinterpret_cast<std::uintptr_t>(&frame[0]);
    return 0;
  }
  return 1 + descend(level - 1) + (frame[level % 224] & 0);
}

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  volatile unsigned char top = 0;
  long long depth = descend(std::atoll(argv[1]));
  std::uintptr_t span = reinterpret_cast<std::uintptr_t>(&top) - deepest_frame;
  std::string word;
  std::cin >> word;
  std::cout << depth << ' ' << span;
  for (int i = 3; i < argc; ++i) std::cout << ' ' << argv[i];
  std::cout << '\n' << word << '\n';
  return std::atoi(argv[2]);
}
