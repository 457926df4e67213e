// circle_seek_validator: the input validator of circle_seek's tests, for judge
// packages. A test is valid when it is a canonical circle text
// (tools/formats/circle.h, exactly as circle_gen writes it); the tests of this
// task keep to the format's own bounds, so it adds none. Exit 42 valid, 43
// not, one line on standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "circle.h"
#include "validator.h"

int main() { validator::run(circle::parse, circle::write); }
