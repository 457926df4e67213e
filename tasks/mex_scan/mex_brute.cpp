// Reference model of mex_scan; see mex_brute.h.
#include "mex_brute.h"

#include <algorithm>
#include <set>

namespace tasks::mex_scan {

namespace {

int mex_of(const std::set<int>& present) {
  int m = 0;
  while (present.count(m) != 0) ++m;
  return m;
}

}  // namespace

int mex_brute(const std::vector<int>& values) {
  std::vector<int> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> arranged;
  if (!sorted.empty()) {
    arranged.push_back(sorted.back());
    arranged.insert(arranged.end(), sorted.begin(), sorted.end() - 1);
  }
  // A longer prefix holds every value of a shorter one, so its MEX is never
  // smaller: each prefix's MEX is found by walking up from the one before.
  std::set<int> prefix_values, present;
  int prefix_mex = 0;
  for (int v : arranged) {
    present.insert(v);
    while (present.count(prefix_mex) != 0) ++prefix_mex;
    prefix_values.insert(prefix_mex);
  }
  return mex_of(prefix_values);
}

}  // namespace tasks::mex_scan
