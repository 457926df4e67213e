// mex_scan_off_by_one, a wrong solution: it records the running MEX before
// taking each element instead of after, so it collects the MEX of the
// prefixes of length 0..n-1 in place of 1..n: an empty prefix's 0 stands
// where the whole arrangement's MEX should be. It must get WA (the single
// value 0 already shows it: 1 in place of 0).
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
  int mex = 0;
  for (int x : a) {
    seen[mex] = true;
    if (0 <= x && x <= n) ++count[x];
    while (count[mex] > 0) ++mex;
  }
  int answer = 0;
  while (seen[answer]) ++answer;
  std::cout << answer << '\n';
  return 0;
}
