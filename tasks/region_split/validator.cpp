// region_split_validator: the input validator of region_split's tests, for judge
// packages. A test is valid when it is a canonical coloured_tree text
// (tools/formats/coloured_tree.h, exactly as tree_gen writes it); the tests of this
// task keep to the format's own bounds, so it adds none. Exit 42 valid, 43
// not, one line on standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "coloured_tree.h"
#include "validator.h"

int main() { validator::run(coloured_tree::parse, coloured_tree::write); }
