// Independent model of the subsequence counters: the number of bitonic
// subsequences by a different algorithm from the programs' quadratic passes.
// For each position, the strictly rising subsequences that end there and the
// strictly falling ones that start there are each summed with a Fenwick tree
// indexed by the ranks of the values, so no pair of positions is ever
// compared. The runner's answers for the counter task and the tests compare
// against it.
//
// Time O(n log n), memory O(n): it answers the largest tests (n = 10^6) at
// once. Tested by tasks/bitonic_count/tests/bitonic_model_test.cpp (the counters' edge cases,
// against bitonic_enum on short sequences, against bitonic_count on long and
// generated ones).
#pragma once

#include <vector>

namespace bitonic_model {

// The number of bitonic subsequences of `values` modulo 1000000007 (0 for an
// empty sequence). A subsequence is a non-empty choice of positions in
// position order; it is bitonic when its values rise strictly up to one
// peak and fall strictly after it, so a single value counts and equal
// neighbours never do. Any 32-bit values; -1 is a value like any other.
int count(const std::vector<int>& values);

}  // namespace bitonic_model
