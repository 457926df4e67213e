// The one error type of the format validators: thrown by every parse() with
// a one-line message that names what is wrong (the item and the rule).
#pragma once

#include <stdexcept>

namespace formats {

struct format_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace formats
