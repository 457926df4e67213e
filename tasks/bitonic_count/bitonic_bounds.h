// bitonic_count's own bound, tighter than the sequence format's: its
// validator holds the tests to it and reports it, so that the runner's
// bounds table and the statement take it from there. The format allows
// 10^6 values, but the time limit (task.txt) is set for the quadratic count
// on at most 10000: the plain form takes up to 0.7 s there and 5 s on
// 30000, so a longer test would fail accepted solutions. O(1); tested
// through the runner and the validator.
#pragma once

namespace bitonic_bounds {

inline constexpr int max_values = 10000;

}  // namespace bitonic_bounds
