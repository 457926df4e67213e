// The input of the two subsequence counters, read the same way by both so
// that their answers can be compared: n, then n signed 32-bit values, as
// whitespace-separated decimal tokens. Call after the stream set-up.
// Time O(input), memory 4 bytes per value. Tested through both programs
// in tasks/bitonic_count/tests/bitonic_test.cpp (truncated and broken input, bad n).
#pragma once

#include <iostream>
#include <vector>

#include "../common/token_io.h"

// Thrown by read_count once its message is out; each counter's main
// returns 1 for it. A throw rather than std::exit, so that main run in
// process (the fuzz targets run it so) still releases what it holds.
struct bad_count {};

// Reads n. A missing n, a token that is not a 32-bit integer, or a negative
// n ends the program: one line "<program>: ..." on stderr, then bad_count,
// for exit status 1.
inline int read_count(const char* program) {
  int n;
  if (!token_io::read(std::cin, n)) {
    std::cerr << program << ": n is missing or is not a 32-bit integer\n";
    throw bad_count{};
  }
  if (n < 0) {
    std::cerr << program << ": n is negative\n";
    throw bad_count{};
  }
  return n;
}

// Reads up to n values into an array of n zeros. The first read that fails
// (end of input, or a token that is not a 32-bit integer) stops the reading;
// that entry and the ones after it stay 0.
inline std::vector<int> read_values(int n) {
  std::vector<int> seq(n, 0);
  for (int& v : seq) {
    int x;
    if (!token_io::read(std::cin, x)) break;
    v = x;
  }
  return seq;
}
