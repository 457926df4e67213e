// circle_seek_validator: the input validator of circle_seek's tests, for judge
// packages. A test is valid when it is a canonical circle text
// (tools/formats/circle/circle.h, exactly as circle_gen writes it); the tests
// of this task keep to the format's own bounds. Beside the format's classes,
// the task's own: the origin within 1 of the boundary, where the three
// boundary points of the bisecting finders crowd together. Exit 42 valid, 43
// not, one line on standard error; --report FILE writes what the test holds
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include "circle.h"
#include "validator.h"

namespace {

// |centre| >= r - 1, exactly: squares of numbers below 10^12.
bool near_boundary(const circle::test& t) {
  __extension__ using int128 = __int128;
  const long long inner = t.r - circle::unit;
  return inner <= 0 ||
         static_cast<int128>(t.x) * t.x + static_cast<int128>(t.y) * t.y >= static_cast<int128>(inner) * inner;
}

}  // namespace

int main(int argc, char** argv) {
  validator::run(argc, argv, circle::format,
                 {{}, {{{"near_boundary", "the origin at most 1 inside the boundary"}, near_boundary}}});
}
