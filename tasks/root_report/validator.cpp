// root_report_validator: the input validator of root_report's tests, for judge
// packages. A test is valid when it is a canonical children_list text
// (tools/formats/children_list.h, exactly as pathtree_maker and children_gen writes it); the tests of this
// task keep to the format's own bounds, so it adds none. Exit 42 valid, 43
// not, one line on standard error (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "children_list.h"
#include "validator.h"

int main() { validator::run(children_list::parse, children_list::write); }
