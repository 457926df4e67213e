// queue_rows_validator: the input validator of queue_rows's tests, for judge
// packages. A test is valid when it is a canonical queue_script text
// (tools/formats/queue_script/queue_script.h, exactly as script_gen writes it); the tests of this
// task keep to the format's own bounds and classes, so it adds none. Exit 42
// valid, 43 not, one line on standard error; --report FILE writes what the
// test holds (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "queue_script.h"
#include "validator.h"

int main(int argc, char** argv) { validator::run(argc, argv, queue_script::format); }
