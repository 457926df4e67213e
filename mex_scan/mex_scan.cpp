// mex_scan: reads n, then n integers; arranges them in ascending order with
// the last (a largest) value moved to the front, takes the MEX (smallest
// non-negative integer absent) of every prefix of that arrangement and
// prints the MEX of those n prefix values. n = 0 prints 0: the empty sequence has no prefix values.
// A negative n, or input that ends or holds a token that is not a 32-bit
// integer before the n-th value, ends with a message on stderr and exit
// status 1, with nothing on stdout. Tokens after the n-th value are ignored.
//
// Time O(n), memory about 9 bytes per value (13 while the values grow). Tested by
// tasks/mex_scan/tests/mex_scan_test.cpp, end to end and against tasks/mex_scan/mex_brute.
#include <algorithm>
#include <iostream>
#include <vector>

#include "../common/token_io.h"

namespace {

// Thrown by fail once its message is out; main returns 1 for it. A throw
// rather than std::exit, so that main run in process (the fuzz targets run
// it so) still releases what it holds.
struct failure {};

[[noreturn]] void fail(const char* what) {
  std::cerr << "mex_scan: " << what << '\n';
  throw failure{};
}

}  // namespace

int main() try {
  int n;
  if (!token_io::read_stdin(n)) fail("n is missing or is not a 32-bit integer");
  if (n < 0) fail("n is negative");
  // Grown as the values arrive, so a large n with a short input fails on the
  // input rather than on an allocation.
  std::vector<int> values;
  for (int i = 0; i < n; ++i) {
    int x;
    if (!token_io::read_stdin(x))
      fail("the input ends, or holds a token that is not a 32-bit integer, before the n-th value");
    values.push_back(x);
  }
  if (n == 0) {
    std::cout << 0 << '\n';
    return 0;
  }

  // The arrangement is a largest value, then the others in ascending order.
  // After k elements the MEX is at most k <= n, so only values 0..n can move
  // it, and the others (before the 0s or after the n) only repeat a prefix
  // MEX already taken. So the ascending pass visits just 0..n, each as often
  // as it occurs, which also keeps taken[mex] within index n.
  const int largest = *std::max_element(values.begin(), values.end());
  std::vector<int> occurrences(n + 1, 0);
  for (int x : values) {
    if (0 <= x && x <= n) ++occurrences[x];
  }

  // Whether each of 0..n is among the elements taken so far: the MEX needs
  // no more than that of their counts.
  std::vector<char> taken(n + 1, 0);
  int mex = 0;
  // The prefix MEX values arrive in non-decreasing order (mex never
  // decreases), so their own MEX grows exactly when the next one equals it.
  int answer = 0;
  auto take = [&](int x) {
    if (0 <= x && x <= n) taken[x] = 1;
    while (taken[mex] != 0) ++mex;
    if (mex == answer) ++answer;
  };
  take(largest);
  if (0 <= largest && largest <= n) --occurrences[largest];  // that copy went first
  for (int v = 0; v <= n; ++v) {
    for (int c = 0; c < occurrences[v]; ++c) take(v);
  }
  std::cout << answer << '\n';
  return 0;
} catch (const failure&) {
  return 1;
}
