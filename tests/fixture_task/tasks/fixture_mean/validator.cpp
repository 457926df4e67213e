// fixture_mean_validator: the input validator of the tests, for judge
// packages. A test is valid when it is a canonical sequence text
// (tools/formats/sequence/, exactly as its generator writes it). Exit 42
// valid, 43 not, one line on standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "sequence.h"
#include "validator.h"

int main(int argc, char** argv) { validator::run(argc, argv, sequence::format); }
