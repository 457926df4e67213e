// mex_scan_sorted, a wrong solution: it takes the prefixes of the plain
// ascending order and forgets to move the largest value to the front. When
// 0 occurs the first prefix MEX is already 1 and the answer 0, where the
// arrangement with the largest value first gives 2 for 0 1 2. It must get WA.
#include <algorithm>
#include <iostream>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n;
  std::cin >> n;
  std::vector<int> a(n);
  for (int& x : a) std::cin >> x;
  std::sort(a.begin(), a.end());
  std::vector<int> count(n + 2, 0);
  std::vector<bool> seen(n + 2, false);
  int mex = 0;
  for (int x : a) {
    if (0 <= x && x <= n) ++count[x];
    while (count[mex] > 0) ++mex;
    seen[mex] = true;
  }
  int answer = 0;
  while (seen[answer]) ++answer;
  std::cout << answer << '\n';
  return 0;
}
