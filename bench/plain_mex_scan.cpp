// mex_scan in its plain form, for bench/mex_scan.sh and the system-call
// comparison in tests/token_io_test.cpp: sort, the last value moved to the
// front, the running MEX over an ordered map of counts, then the MEX of the
// prefix values; every token through `std::cin >>`, the answer through
// `std::cout <<`, the default stream set-up. Keeps to the contract (n >= 0,
// n values; n = 0 prints 0). Time O(n log n), memory O(n).
#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

int main() {
  int n = 0;
  std::cin >> n;
  std::vector<int> values(n);
  for (int& x : values) std::cin >> x;
  std::sort(values.begin(), values.end());
  if (!values.empty()) std::rotate(values.begin(), values.end() - 1, values.end());
  std::map<int, int> counts;
  int mex = 0;
  std::vector<int> prefix_mex;
  for (int x : values) {
    ++counts[x];
    while (counts[mex] != 0) ++mex;
    prefix_mex.push_back(mex);
  }
  std::sort(prefix_mex.begin(), prefix_mex.end());
  int answer = 0;
  for (std::size_t i = 0; i < prefix_mex.size() && prefix_mex[i] == answer; ++answer) {
    while (i < prefix_mex.size() && prefix_mex[i] == answer) ++i;
  }
  std::cout << answer << '\n';
  return 0;
}
