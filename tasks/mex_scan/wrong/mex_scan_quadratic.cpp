// mex_scan_quadratic, a slow solution: right, but it finds each prefix MEX
// afresh by counting up from 0 over the values taken so far, n * MEX steps
// in all. Quick while the MEX stays small; about 5 * 10^11 steps on a
// permutation of 0..10^6-1, whose MEX climbs to n. It must get TL.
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
  std::rotate(a.begin(), a.end() - 1, a.end());
  std::vector<int> count(n + 2, 0);
  std::vector<bool> seen(n + 2, false);
  for (int x : a) {
    if (0 <= x && x <= n) ++count[x];
    int mex = 0;
    while (count[mex] > 0) ++mex;
    seen[mex] = true;
  }
  int answer = 0;
  while (seen[answer]) ++answer;
  std::cout << answer << '\n';
  return 0;
}
