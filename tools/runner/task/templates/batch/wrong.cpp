// @task@_lines: the wrong solution, which counts the line breaks
// instead of the tokens: right only where every line holds one token, so
// each test with a line of two tokens or more gets WA.
//
// O(size of the input) time, O(1) memory. Verified by `runner @task@`.
#include <cstdio>

int main() {
  long long lines = 0;
  for (int c; (c = std::getchar()) != EOF;) lines += c == '\n' ? 1 : 0;
  std::printf("%lld\n", lines);
}
