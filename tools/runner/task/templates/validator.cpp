// @task@_validator: the input validator of the tests, for judge
// packages. A test is valid when it is a canonical @format@ text
// (tools/formats/@format@.h, exactly as its generator writes it). Exit 42
// valid, 43 not, one line on standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "@format@.h"
#include "validator.h"

int main() { validator::run(@format@::parse, @format@::write); }
