// @task@_validator: the input validator of the tests, for judge
// packages. A test is valid when it is a canonical @format@ text, exactly
// as its generator writes it (tools/formats/@format@/). Exit 42 valid, 43
// not, one line on standard error; --report FILE writes what the test holds
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "@format@.h"
#include "validator.h"

int main(int argc, char** argv) { validator::run(argc, argv, @format@::format); }
