// bitonic_count_validator: the input validator of bitonic_count's tests, for
// judge packages. A test is valid when it is a canonical sequence text
// (tools/formats/sequence.h, exactly as sequence_gen writes it) of at most
// max_values values. Exit 42 valid, 43 not, one line on standard error
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include <string>

#include "sequence.h"
#include "validator.h"

namespace {

// The format allows 10^6 values, but the time limit (task.txt) is set for
// the quadratic count on at most 10000: the plain form takes up to 0.7 s
// there and 5 s on 30000, so a longer test would fail accepted solutions.
constexpr std::size_t max_values = 10000;

std::string bound(const sequence::test& t) {
  if (t.values.size() <= max_values) return "";
  return "n = " + std::to_string(t.values.size()) + " is above " + std::to_string(max_values) +
         ", the most values this task's time limit allows";
}

}  // namespace

int main() { validator::run(sequence::parse, sequence::write, bound); }
