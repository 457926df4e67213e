// root_report_validator: the input validator of root_report's tests, for judge
// packages. A test is valid when it is a canonical children_list text
// (tools/formats/children_list/children_list.h, exactly as pathtree_maker and
// children_gen write it); the tests of this task keep to the format's own
// bounds. Beside the format's classes, the task's own: the root at vertex n,
// the last that a scan for it reaches. Exit 42 valid, 43 not, one line on
// standard error; --report FILE writes what the test holds
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "children_list.h"
#include "validator.h"

namespace {

bool root_n(const children_list::test& t) {
  const int n = static_cast<int>(t.children.size());
  return n >= 2 && children_list::root(t) == n;
}

}  // namespace

int main(int argc, char** argv) {
  validator::run(argc, argv, children_list::format,
                 {{}, {{{"root_n", "two vertices or more, the root at vertex n"}, root_n}}});
}
