// The stack set-up: a program linked with it recurses a million levels of at
// least 224 bytes each under an 8 MiB stack limit, with its arguments,
// standard streams and exit status passed through.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

TEST(BigStack, MillionLevelsUnderEightMiBLimit) {
  run_result r = run_program(program_path("stack_probe"), {"1000000", "0"},
                             {.input = "word\n", .stack_limit_mib = 8});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  std::istringstream out(r.out);
  long long depth = 0, span = 0;
  std::string word;
  out >> depth >> span >> word;
  EXPECT_EQ(depth, 1000000);
  EXPECT_GE(span, 1000000LL * 224) << "the recursion really used that much stack";
  EXPECT_EQ(word, "word");
}

TEST(BigStack, PassesArgumentsStreamsAndStatusThrough) {
  run_result r = run_program(program_path("stack_probe"), {"0", "42", "a b", "", "-x"},
                             {.input = "  first second"});
  EXPECT_EQ(r.exit_code, 42);
  const std::string tail = " a b  -x\nfirst\n";  // after "0 <span>"
  EXPECT_EQ(r.out.rfind("0 ", 0), 0u) << r.out;
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
}

}  // namespace
