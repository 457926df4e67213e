// fixture_dialogue_validator: the input validator of the tests, for judge
// packages. A test is valid when it is a canonical children_list text, exactly
// as its generator writes it (tools/formats/children_list/). Exit 42 valid, 43
// not, one line on standard error; --report FILE writes what the test holds
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "children_list.h"
#include "validator.h"

int main(int argc, char** argv) { validator::run(argc, argv, children_list::format); }
