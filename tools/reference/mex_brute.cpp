// Reference model of mex_scan; see mex_brute.h.
#include "mex_brute.h"

#include <algorithm>
#include <set>

namespace {

int mex_of(const std::set<int>& present) {
  int m = 0;
  while (present.count(m) != 0) ++m;
  return m;
}

}  // namespace

// The largest value goes first and the rest follow in ascending order. For {0, 1, 2} the order is
// 2, 0, 1, the prefix mexes are 0, 1, 3, and the result is 2. Empty input gives 0.
int mex_brute(const std::vector<int>& values) {
  std::vector<int> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> arranged;
  if (!sorted.empty()) {
    arranged.push_back(sorted.back());
    arranged.insert(arranged.end(), sorted.begin(), sorted.end() - 1);
  }
  std::set<int> prefix_values;
  for (std::size_t k = 1; k <= arranged.size(); ++k) {
    prefix_values.insert(mex_of(std::set<int>(arranged.begin(), arranged.begin() + k)));
  }
  return mex_of(prefix_values);
}
