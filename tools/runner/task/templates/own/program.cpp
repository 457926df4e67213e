// @task@: the number of '#' cells of the grid on standard input, written
// by `runner --new --own-format` as a working example.
//
// O(n m) time, O(1) memory. Verified by `runner @task@`.
#include <cstdio>

int main() {
  int n = 0, m = 0;
  if (std::scanf("%d %d", &n, &m) != 2) {
    std::fputs("@task@: expected n and m\n", stderr);
    return 1;
  }
  long long cells = 0;
  for (int c; (c = std::getchar()) != EOF;) cells += c == '#' ? 1 : 0;
  std::printf("%lld\n", cells);
}
