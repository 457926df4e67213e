// fixture_mean: the mean of a sequence's values, with 9 decimals; the
// reference of a fixture task without a check of its own, whose outputs
// are its answers.
//
// O(n) time, O(1) memory. Verified by `runner fixture_mean`.
#include <cstdio>

#include "read_mean.h"

int main() { std::printf("%.9f\n", fixture_mean::read_mean()); }
