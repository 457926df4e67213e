// The generator layer: seeding and draws against known values of the 48-bit
// generator, and the option syntax with its fail verdicts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen.h"

namespace {

// registerGen over a program name followed by `args`.
void register_args(std::vector<std::string> args) {
  // The strings and the pointer array are static because argv points into them, so those pointers
  // stay valid after the return, until the next call replaces both.
  static std::vector<std::string> storage;
  storage = std::move(args);
  storage.insert(storage.begin(), "gen");
  static std::vector<char*> argv;
  argv.clear();
  // Pointers are taken only once the insert is done: inserting shifts the strings, and a short
  // string may keep its characters inside the object, so an earlier pointer could dangle.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  registerGen(static_cast<int>(storage.size()), argv.data(), 1);
}

TEST(GenDraws, RootsOfKnownCommandLines) {
  struct Case { std::vector<std::string> args; int n; int root; };
  // The draw covers 0..n-1 and adding 1 makes it a vertex number, so a root of 1 for n = 5 means
  // the draw gave 0. Every case needs three arguments, as the failure text reads args[2].
  for (const Case& c : std::vector<Case>{{{"-n", "5", "1"}, 5, 1},
                                         {{"-n", "10", "7"}, 10, 7},
                                         {{"-n", "2", "x"}, 2, 2}}) {
    register_args(c.args);
    EXPECT_EQ(rnd.next(0, c.n - 1) + 1, c.root) << c.args[2];
  }
}

TEST(GenDraws, SequencesOfKnownSeeds) {
  register_args({"\xff"});  // a byte above 127 counts as c + 0xFFFFFF00
  EXPECT_EQ(rnd.next(1000LL), 400);
  EXPECT_EQ(rnd.next(1000LL), 16);
  EXPECT_EQ(rnd.next(1000LL), 196);

  register_args({"-n=7", "seed"});
  EXPECT_EQ(rnd.next(1000000000000LL), 546800939475LL);
  EXPECT_EQ(rnd.next(1000000000000LL), 129309588132LL);

  register_args({});
  EXPECT_EQ(rnd.next(1LL << 31), 1397839145);
  EXPECT_EQ(rnd.next(1LL << 31), 1629416910);
}

TEST(GenDraws, RejectsDrawsAboveTheLargestMultiple) {
  // For n = 2^62 + 1 only draws below n itself are kept: the first two raw
  // draws of this seed are rejected.
  register_args({"a"});
  // Twice n is 2^63 + 2, more than a long long can hold, so the largest usable multiple of n is n
  // itself.
  const long long n = (1LL << 62) + 1;
  EXPECT_EQ(rnd.next(n), 2429282957283266870LL);
  EXPECT_EQ(rnd.next(n), 3534606563447311583LL);
  EXPECT_EQ(rnd.next(n), 3716745566102302532LL);
  EXPECT_EQ(rnd.next(n), 3197102424937122146LL);
}

TEST(GenDraws, RangeBoundsAreInclusive) {
  register_args({"bounds"});
  bool seen_low = false, seen_high = false;
  // With five possible values, 1000 draws practically always hit both ends, and the fixed seed
  // gives the same outcome on each run.
  for (int i = 0; i < 1000; ++i) {
    int x = rnd.next(-2, 2);
    ASSERT_GE(x, -2);
    ASSERT_LE(x, 2);
    seen_low |= x == -2;
    seen_high |= x == 2;
  }
  EXPECT_TRUE(seen_low && seen_high);
  EXPECT_EQ(rnd.next(7, 7), 7);
  EXPECT_GE(rnd.next(INT_MIN, INT_MAX), INT_MIN);  // a range of 2^32 values
}

TEST(GenDrawsDeath, EmptyRangeIsTheFailVerdict) {
  register_args({});
  // EXPECT_EXIT evaluates the draw in a child process, so the exit does not end the test program.
  // The range 0..-1 holds -1 - 0 + 1 = 0 values, which the long long overload refuses.
  EXPECT_EXIT(rnd.next(0, -1), testing::ExitedWithCode(3),
              "^FAIL random_t::next\\(long long n\\): n must be positive\n$");
  EXPECT_EXIT(rnd.next(-4LL), testing::ExitedWithCode(3), "n must be positive");
}

TEST(GenOptions, ValueForms) {
  // A value may start with a dash, as after -big, and only the first '=' separates key from value,
  // so -s=a=b yields "a=b". The word "free" belongs to no option, and -t at the end has an empty
  // value.
  register_args({"-n", "10", "-m=-3", "-big", "-9223372036854775808", "-s=a=b", "free", "-t"});
  EXPECT_EQ(opt<int>("n"), 10);
  EXPECT_EQ(opt<int>("m"), -3);
  EXPECT_EQ(opt<long long>("big"), LLONG_MIN);
  EXPECT_EQ(opt<std::string>("s"), "a=b");
  EXPECT_EQ(opt<std::string>("t"), "");
  register_args({"-n", "1", "-n", "2"});
  EXPECT_EQ(opt<int>("n"), 2);  // the last one counts
  register_args({"-5", "-n=2147483647"});  // "-5" is not an option
  EXPECT_EQ(opt<int>("n"), INT_MAX);
}

TEST(GenOptionsDeath, FailVerdicts) {
  struct Case { std::vector<std::string> args; std::string message; };
  // The messages are used as regular expressions, hence the escaped plus sign. -2147483649 is one
  // below INT_MIN.
  const std::vector<Case> cases = {
      {{"1"}, "Opts: unknown key 'n'"},
      {{"-N", "5"}, "Opts: unknown key 'n'"},
      {{"-n", "5x"}, "Opts: expected integer but '5x' found"},
      {{"-n="}, "Opts: expected integer but '' found"},
      {{"-n", "-"}, "Opts: expected integer but '-' found"},
      {{"-n", " 5"}, "Opts: expected integer but ' 5' found"},
      {{"-n", "+5"}, "Opts: expected integer but '\\+5' found"},
      {{"-n", "3000000000"}, "Opts: integer overflow: expected integer but '3000000000' found"},
      {{"-n", "-2147483649"}, "Opts: integer overflow: expected integer but '-2147483649' found"},
      {{"-n", "99999999999999999999"},
       "Opts: integer overflow: expected integer but '99999999999999999999' found"},
  };
  for (const Case& c : cases) {
    register_args(c.args);
    EXPECT_EXIT(opt<int>("n"), testing::ExitedWithCode(3), "^FAIL " + c.message + "\n$")
        << c.message;
  }
  // This is 2^63, one more than LLONG_MAX.
  register_args({"-n", "9223372036854775808"});
  EXPECT_EXIT(opt<long long>("n"), testing::ExitedWithCode(3), "integer overflow");
}

}  // namespace
