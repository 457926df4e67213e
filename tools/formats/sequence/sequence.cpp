// The sequence format; see sequence.h.
#include "sequence.h"

#include <algorithm>

#include "format_support.h"

namespace sequence {

test parse(const std::string& text) {
  formats::strict_reader in(text);
  const int n = in.next_int("n");
  // Checked before n sizes the vector, so a count above the bound is refused before any memory is
  // taken for it.
  formats::check_range(n, min_n, max_n, "n");
  test t;
  t.values.resize(n);
  for (int i = 0; i < n; ++i) t.values[i] = in.next_int("value", i + 1);
  in.expect_end("the last value");
  return t;
}

std::string write(const test& t) {
  std::string out;
  out.reserve(12 * t.values.size() + 16);
  formats::append_int(out, static_cast<long long>(t.values.size()));
  out += '\n';
  for (std::size_t i = 0; i < t.values.size(); ++i) {
    if (i > 0) out += ' ';
    formats::append_int(out, t.values[i]);
  }
  // Written even when there are no values, so an empty sequence comes out as "0" and then an empty
  // line.
  out += '\n';
  return out;
}

std::vector<formats::extent> measure(const test& t) {
  std::vector<formats::extent> e(std::size(quantities));
  e[0].add(static_cast<long long>(t.values.size()));
  // An empty sequence adds nothing here, and the value extent keeps any false.
  for (int v : t.values) e[1].add(v);
  return e;
}

std::vector<bool> classify(const test& t) {
  const std::vector<int>& a = t.values;
  const bool several = a.size() >= 2;
  // The last three flags start true and are only ever cleared, so they also hold for zero or one
  // value; several keeps such inputs out of those classes.
  bool negative = false, non_negative = false, equal = true, increasing = true, decreasing = true;
  // Each value sets one of the two sign flags, and zero counts as non-negative.
  for (std::size_t i = 0; i < a.size(); ++i) {
    (a[i] < 0 ? negative : non_negative) = true;
    if (i == 0) continue;
    equal = equal && a[i] == a[i - 1];
    increasing = increasing && a[i] > a[i - 1];
    decreasing = decreasing && a[i] < a[i - 1];
  }
  // Sorting a copy leaves the test unchanged and brings equal values together: 3 1 3 becomes 1 3
  // 3, whose neighbours match.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  const bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  // The order must match the list of classes. The values 2 2 are non-negative, equal and repeated
  // at once, while an empty sequence is in no class.
  return {negative && !non_negative, non_negative && !negative, negative && non_negative,
          several && equal,          several && increasing,     several && decreasing,
          repeated,                  several && !repeated};
}

std::vector<test> shrink(const test& t) {
  const int n = static_cast<int>(t.values.size());
  std::vector<test> candidates;
  // A single value is not shrunk to an empty sequence.
  if (n <= 1) return candidates;
  // For odd n the second half is the longer: 5 values split into 2 and 3, both shorter than the
  // original.
  const int half = n / 2;
  if (n > 2) {  // for n = 2 the halves are the drop-one candidates
    candidates.push_back({{t.values.begin(), t.values.begin() + half}});
    candidates.push_back({{t.values.begin() + half, t.values.end()}});
  }
  // No replay is needed here, unlike for scripts, because parse has no rule that ties one value to
  // another.
  for (int i : formats::drop_positions(n)) {
    test c = t;
    c.values.erase(c.values.begin() + i);
    candidates.push_back(std::move(c));
  }
  return candidates;
}

std::vector<formats::rule_input> invalid_by_rule() {
  const long long n = max_n + 1LL;
  // The values only cycle through 0..999, so the count is the one rule broken.
  return {{"n_over_bound.in", std::to_string(n) + "\n" + formats::counted_numbers(n, " ") + "\n"}};
}

}  // namespace sequence
