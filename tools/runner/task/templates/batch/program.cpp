// @task@: the number of tokens of standard input (runs of bytes other
// than whitespace), written by `runner --new` as a working example.
//
// O(size of the input) time, O(1) memory. Verified by `runner @task@`.
#include <cctype>
#include <cstdio>

int main() {
  long long tokens = 0;
  bool in_token = false;
  for (int c; (c = std::getchar()) != EOF;) {
    const bool blank = std::isspace(c) != 0;
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  if (std::ferror(stdin)) {
    std::fputs("@task@: cannot read standard input\n", stderr);
    return 1;
  }
  std::printf("%lld\n", tokens);
}
