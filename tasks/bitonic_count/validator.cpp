// bitonic_count_validator: the input validator of bitonic_count's tests, for
// judge packages. A test is valid when it is a canonical sequence text
// (tools/formats/sequence/sequence.h, exactly as sequence_gen writes it) of at
// most bitonic_bounds::max_values values, the bound it reports for n. Exit 42
// valid, 43 not, one line on standard error; --report FILE writes what the
// test holds (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "bitonic_bounds.h"
#include "sequence.h"
#include "validator.h"

int main(int argc, char** argv) {
  validator::run(argc, argv, sequence::format,
                 {{{{"n", sequence::min_n, bitonic_bounds::max_values},
                    "the most values this task's time limit allows"}},
                  {}});
}
