// bitonic_count_validator: the input validator of bitonic_count's tests, for
// judge packages. A test is valid when it is a canonical sequence text
// (tools/formats/sequence.h, exactly as sequence_gen writes it) of at most
// bitonic_bounds::max_values values. Exit 42 valid, 43 not, one line on standard error
// (tools/formats/validator.h).
//
// Time and memory O(size of the test). Tested by tests/validators_test.cpp.
#include <string>

#include "bitonic_bounds.h"
#include "sequence.h"
#include "validator.h"

namespace {

constexpr std::size_t max_values = bitonic_bounds::max_values;

std::string bound(const sequence::test& t) {
  if (t.values.size() <= max_values) return "";
  return "n = " + std::to_string(t.values.size()) + " is above " + std::to_string(max_values) +
         ", the most values this task's time limit allows";
}

}  // namespace

int main() { validator::run(sequence::parse, sequence::write, bound); }
