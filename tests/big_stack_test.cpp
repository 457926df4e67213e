// The stack set-up: a program linked with it recurses a million levels of a
// little over 200 bytes each under an 8 MiB stack limit, with its arguments,
// standard streams and exit status passed through.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

constexpr unsigned long kEightMiB = 8UL << 20;

TEST(BigStack, MillionLevelsUnderEightMiBLimit) {
  run_result r = run_program(program_path("stack_probe"), {"1000000", "0"},
                             {.input = "word\n", .stack_limit = kEightMiB});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "1000000\nword\n");
  EXPECT_EQ(r.err, "");
}

TEST(BigStack, PassesArgumentsStreamsAndStatusThrough) {
  run_result r = run_program(program_path("stack_probe"), {"10", "42", "a b", "", "-x"},
                             {.input = "  first second"});
  EXPECT_EQ(r.exit_code, 42);
  EXPECT_EQ(r.out, "10 a b  -x\nfirst\n");
}

}  // namespace
