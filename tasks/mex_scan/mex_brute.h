// Reference model of mex_scan: the answer computed straight from its
// definition, with no shortcut, for comparing against the program: ordered
// sets, no counting of values. Time O(n log n), memory O(n), so it also
// checks the largest tests.
// Tested by tasks/mex_scan/tests/mex_scan_test.cpp (its table and the stress cross-check).
#pragma once

#include <vector>

namespace tasks::mex_scan {

// The answer mex_scan prints for the sequence `values` (any length, any
// 32-bit values): arrange the values in ascending order with the last one
// moved to the front, take the MEX (smallest non-negative integer absent) of
// each of the values.size() prefixes of that arrangement, and return the MEX
// of those prefix values. An empty sequence has no prefixes and gives 0.
int mex_brute(const std::vector<int>& values);

}  // namespace tasks::mex_scan
