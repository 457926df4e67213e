// root_report: reads a tree in the children-list format (n, then per vertex
// "k c1 .. ck", 1-based) and prints the line 1, then the first vertex that no
// record lists as a child (nothing more when every vertex is listed).
// Beyond the format: a child number outside 1..n is ignored and a negative n
// counts as 0. Input that ends, or holds a token that is not a 32-bit
// integer, before all n records are read ends with a message on stderr and
// exit status 1, with nothing on stdout.
//
// Time O(input), memory 4 bytes per vertex. Tested by
// tests/root_report_test.cpp and the generator-to-reporter road.
#include <cstdlib>
#include <iostream>
#include <vector>

static int read_int() {
  int x;
  if (!(std::cin >> x)) {
    std::cerr << "root_report: the input ends, or holds a token that is not a "
                 "32-bit integer, before the last record\n";
    std::exit(1);
  }
  return x;
}

int main() {
  int n = read_int();
  if (n < 0) n = 0;
  std::vector<int> is_child(n, 0);
  for (int i = 0; i < n; ++i) {
    int k = read_int();
    for (int j = 0; j < k; ++j) {
      int c = read_int();
      if (1 <= c && c <= n) is_child[c - 1] = 1;
    }
  }
  std::cout << "1\n";
  for (int v = 1; v <= n; ++v) {
    if (is_child[v - 1] == 0) {
      std::cout << v << '\n';
      break;
    }
  }
  return 0;
}
