// fixture_dialogue_validator: the input validator of the tests, for judge
// packages. A test is valid when it is a canonical children_list text
// (tools/formats/children_list.h, exactly as its generator writes it). Exit 42
// valid, 43 not, one line on standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "children_list.h"
#include "validator.h"

int main() { validator::run(children_list::parse, children_list::write); }
