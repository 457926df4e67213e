// fixture_sum_validator: the input validator of the fixture task's tests. A
// test is valid when it is a canonical sequence text (tools/formats/sequence.h,
// exactly as sequence_gen writes it). Exit 42 valid, 43 not, one line on
// standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp
// and, on the invalid inputs the format makes by rule, through the runner.
#include "sequence.h"
#include "validator.h"

int main() { validator::run(sequence::parse, sequence::write); }
