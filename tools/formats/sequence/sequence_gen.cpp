// sequence_gen: test generator for the sequence input of mex_scan and the
// subsequence counters.
//
//   sequence_gen -n N -shape S [-max V] [more arguments, which only change the seed]
//
// N in 1..10^6 values. V in 0..2147483647, read by the shapes that draw
// from 0..V:
//   random      uniform in 0..V
//   sorted      uniform in 0..V, ascending
//   reversed    uniform in 0..V, descending
//   equal       one value drawn from 0..V, n times
//   zigzag      low, high, low, ...: even positions (0-based) from 0..V/2,
//               odd ones from V/2+1..V, so each value is below both
//               neighbours or above both (for V >= 1)
//   increasing  n distinct values of 0..V, ascending (V at least n - 1)
//   decreasing  the same, descending
//   negative    uniform in -V-1..-1
//   permutation 0..n-1 in random order
//   small       uniform in 0..n, the values that move a MEX
//   extreme     three in four from INT_MIN, INT_MAX, 0, -1, the rest
//               uniform over the 32-bit range
// Only `extreme` and `negative` write negative values (and -1, which
// bitonic_enum reads differently from bitonic_count). A bad option is the fail verdict (exit 3).
//
// Time O(n) (O(n log n) for sorted, reversed, increasing, decreasing),
// memory O(n). Tested by
// tests/generators_test.cpp.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bounded_opt.h"
#include "gen.h"
#include "sequence.h"

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const int n = bounded_opt("n", sequence::min_n, sequence::max_n);
  const std::string shape = opt<std::string>("shape");
  auto max_value = [] {
    const int v = opt<int>("max");
    if (v < 0) quit_fail("max must not be negative, but " + std::to_string(v) + " given");
    return v;
  };

  sequence::test t;
  std::vector<int>& a = t.values;
  a.resize(n);
  if (shape == "random" || shape == "sorted" || shape == "reversed") {
    const int v = max_value();
    for (int& x : a) x = rnd.next(0, v);
    if (shape == "sorted") std::sort(a.begin(), a.end());
    if (shape == "reversed") std::sort(a.begin(), a.end(), std::greater<>());
  } else if (shape == "increasing" || shape == "decreasing") {
    const int v = max_value();
    if (v < n - 1) quit_fail("n distinct values need max at least n - 1, but " + std::to_string(v) + " given");
    // n sorted draws from 0..V-n+1, the i-th raised by i: distinct, ascending.
    for (int& x : a) x = rnd.next(0, v - (n - 1));
    std::sort(a.begin(), a.end());
    for (int i = 0; i < n; ++i) a[i] += i;
    if (shape == "decreasing") std::reverse(a.begin(), a.end());
  } else if (shape == "negative") {
    const int v = max_value();
    for (int& x : a) x = -1 - rnd.next(0, v);
  } else if (shape == "equal") {
    std::fill(a.begin(), a.end(), rnd.next(0, max_value()));
  } else if (shape == "zigzag") {
    const int v = max_value();
    if (v > 0) {  // with V = 0 every value is 0
      for (int i = 0; i < n; ++i) a[i] = i % 2 == 0 ? rnd.next(0, v / 2) : rnd.next(v / 2 + 1, v);
    }
  } else if (shape == "permutation") {
    for (int i = 0; i < n; ++i) a[i] = i;
    for (int i = 1; i < n; ++i) std::swap(a[i], a[rnd.next(0, i)]);
  } else if (shape == "small") {
    for (int& x : a) x = rnd.next(0, n);
  } else if (shape == "extreme") {
    const int special[] = {INT_MIN, INT_MAX, 0, -1};
    for (int& x : a) x = rnd.next(0, 3) < 3 ? special[rnd.next(0, 3)] : rnd.next(INT_MIN, INT_MAX);
  } else {
    quit_fail("unknown shape '" + shape + "'");
  }

  const std::string text = sequence::write(t);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
