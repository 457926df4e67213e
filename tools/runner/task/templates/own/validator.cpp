// @task@_validator: the input validator of @task@'s tests, which defines
// the task's own format, written by `runner --new --own-format` as a
// working example: n and m (1 <= n, m <= 1000) on the first line, then n
// rows of m cells each, every cell '.' or '#'. Exit 42 valid, 43 not, one
// line on standard error; with --report FILE it also reports the bounds it
// holds the test to and the classes the test is in (tools/formats/validator.h),
// which the runner's bounds and classes tables are made of.
//
// Time and memory O(size of the test). Verified by `runner @task@`, which
// also runs it on every file of invalid/, each of which it must reject.
#include <algorithm>
#include <string>

#include "format_support.h"
#include "validator.h"

int main(int argc, char** argv) {
  validator::reporter r(argc, argv);
  const std::string& text = r.input();
  int n = 0, m = 0;
  long long hashes = 0;
  std::string canonical;
  try {
    formats::strict_reader in(text);
    n = in.next_int("n");
    r.quantity("n", 1, 1000, n);
    m = in.next_int("m");
    r.quantity("m", 1, 1000, m);
    canonical = std::to_string(n) + " " + std::to_string(m) + "\n";
    for (int i = 1; i <= n; ++i) {
      const std::string_view row = in.next_token("row", i);
      if (row.size() != static_cast<std::size_t>(m) || row.find_first_not_of(".#") != std::string_view::npos) {
        r.reject("row " + std::to_string(i) + " is not " + std::to_string(m) + " cells of '.' and '#'");
      }
      hashes += std::count(row.begin(), row.end(), '#');
      canonical.append(row);
      canonical += '\n';
    }
    in.expect_end("the last row");
  } catch (const formats::format_error& e) {
    r.reject(e.what());
  }
  r.expect_layout(canonical);
  r.in_class("square", "as many rows as columns", n == m);
  r.in_class("wide", "more columns than rows", m > n);
  r.in_class("tall", "more rows than columns", n > m);
  r.in_class("no_hash", "no '#' cell", hashes == 0);
  r.in_class("all_hash", "every cell '#'", hashes == static_cast<long long>(n) * m);
  r.accept();
}
