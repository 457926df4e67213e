// A count with its noun, singular for exactly one and plural otherwise
// ("1 test", "0 tests", "2 unexpected verdicts"), for every count that the
// runner and its parts print.
//
// O(the noun's length). Tested through the runner's lines that count
// (tests/runner_test.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace runner {

// `one` when `n` is 1, otherwise its plural: every noun counted so far
// takes an "s".
inline std::string noun_for(std::size_t n, const std::string& one) { return n == 1 ? one : one + "s"; }

// "N NOUN", the noun as noun_for gives it.
inline std::string counted(std::size_t n, const std::string& one) {
  return std::to_string(n) + " " + noun_for(n, one);
}

}  // namespace runner
