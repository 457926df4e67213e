// mex_scan: reads n, then n integers; sorts them, moves the last (a largest)
// value to the front, takes the MEX (smallest non-negative integer absent)
// of every prefix of that arrangement and prints the MEX of those n prefix
// values. n = 0 prints 0: the empty sequence has no prefix values.
// A negative n, or input that ends or holds a token that is not a 32-bit
// integer before the n-th value, ends with a message on stderr and exit
// status 1, with nothing on stdout. Tokens after the n-th value are ignored.
//
// Time O(n log n) (one sort), memory 12 bytes per value. Tested by
// tests/mex_scan_test.cpp, end to end and against tools/reference/mex_brute.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

[[noreturn]] static void fail(const char* what) {
  std::cerr << "mex_scan: " << what << '\n';
  std::exit(1);
}

int main() {
  int n;
  if (!(std::cin >> n)) fail("n is missing or is not a 32-bit integer");
  if (n < 0) fail("n is negative");
  // Grown as the values arrive, so a large n with a short input fails on the
  // input rather than on an allocation.
  std::vector<int> values;
  for (int i = 0; i < n; ++i) {
    int x;
    if (!(std::cin >> x))
      fail("the input ends, or holds a token that is not a 32-bit integer, before the n-th value");
    values.push_back(x);
  }
  if (n == 0) {
    std::cout << 0 << '\n';
    return 0;
  }

  std::sort(values.begin(), values.end());
  std::rotate(values.begin(), values.end() - 1, values.end());  // last to front

  // After k elements the MEX is at most k <= n, so only values 0..n can move
  // it and counts[mex] never reads past index n.
  std::vector<int> counts(n + 1, 0);
  int mex = 0;
  std::vector<int> prefix_mex;
  prefix_mex.reserve(n);
  for (int x : values) {
    if (0 <= x && x <= n) ++counts[x];
    while (counts[mex] != 0) ++mex;
    prefix_mex.push_back(mex);
  }

  // mex never decreases, so prefix_mex is already in ascending order.
  int j = 0;
  std::size_t k = 0;
  while (k < prefix_mex.size() && prefix_mex[k] == j) {
    while (k < prefix_mex.size() && prefix_mex[k] == j) ++k;
    ++j;
  }
  std::cout << j << '\n';
  return 0;
}
