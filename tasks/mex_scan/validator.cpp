// mex_scan_validator: the input validator of mex_scan's tests, for judge
// packages. A test is valid when it is a canonical sequence text
// (tools/formats/sequence/sequence.h, exactly as sequence_gen writes it); the tests of this
// task keep to the format's own bounds and classes, so it adds none. Exit 42
// valid, 43 not, one line on standard error; --report FILE writes what the
// test holds (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "sequence.h"
#include "validator.h"

int main(int argc, char** argv) { validator::run(argc, argv, sequence::format); }
