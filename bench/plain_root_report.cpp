// root_report in its plain form, for bench/road.sh and the system-call
// comparison in tests/token_io_test.cpp: the flag array sized by n, every
// token through `std::cin >>`, the answer through `std::cout <<`, the
// default stream set-up. Keeps to the format's contract (no checks).
// Time O(input), memory 4 bytes per vertex.
#include <iostream>
#include <vector>

int main() {
  int n = 0;
  std::cin >> n;
  std::vector<int> is_child(n > 0 ? n : 0, 0);
  for (int i = 0; i < n; ++i) {
    int k = 0;
    std::cin >> k;
    for (int j = 0; j < k; ++j) {
      int c = 0;
      std::cin >> c;
      is_child[c - 1] = 1;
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
