// @task@_rows: the wrong solution, which counts the rows that hold a '#'
// instead of the '#' cells: right only where no row holds two, so each
// test with a row of two '#' or more gets WA.
//
// O(n m) time, O(1) memory. Verified by `runner @task@`.
#include <cstdio>

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d %d", &n, &m) != 2) return 1;
  long long rows = 0;
  bool seen = false;
  for (int c; (c = std::getchar()) != EOF;) {
    if (c == '#') seen = true;
    if (c == '\n') {
      rows += seen ? 1 : 0;
      seen = false;
    }
  }
  std::printf("%lld\n", rows);
}
