// The independent model of the subsequence counters
// (tasks/bitonic_count/bitonic_model.h): the counters' edge cases and counts
// past the modulus in-process, then against the programs: bitonic_enum on
// random short sequences of values other than -1 (so the comparison does not
// hang on how an exhaustive test marks "nothing taken yet"), and
// bitonic_count on random long sequences and on sequences from sequence_gen
// in every shape, -1 and the 32-bit extremes included.
#include <climits>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bitonic_model.h"
#include "sequence.h"
#include "support/process.h"
#include "support/sequence_text.h"

namespace {

constexpr long long kMod = 1000000007;

// 2^n - 1 modulo 1000000007.
long long all_subsets(int n) {
  long long power = 1;
  for (int i = 0; i < n; ++i) power = power * 2 % kMod;
  return (power - 1 + kMod) % kMod;
}

TEST(BitonicModel, EdgeCases) {
  struct Case { std::vector<int> values; long long count; };
  std::vector<int> rising30;
  for (int v = 1; v <= 30; ++v) rising30.push_back(v);
  const std::vector<Case> cases = {
      {{}, 0},
      {{7}, 1},
      {{5, 5, 5}, 3},
      {{1, 2, 3}, 7},
      {{1, 3, 2}, 7},
      {{2, 1, 3}, 6},
      {{1, 2, 3, 2, 1}, 26},
      {{-1, -3, -2}, 6},       // -1 -3 -2 falls, then rises: not counted
      {rising30, 73741816},    // 2^30 - 1 = 1073741823, less the modulus once
      {{-1}, 1},
      {{5, -1}, 3},
      {{-1, -1}, 2},
      {{-1, 5, -1, 5}, 9},     // 4 singles, -1 5 three times, 5 -1, -1 5 -1
      {{INT_MIN, INT_MAX, INT_MIN}, 6},
      {{INT_MAX, INT_MAX}, 2},
      {{INT_MAX, INT_MIN, INT_MAX}, 5},
      {{3, 1, 2, 1, 3}, 16},   // 5 singles, 8 pairs, then 3 2 1, 1 2 1 and 1 2 3
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bitonic_model::count(c.values), c.count) << sequence_input(c.values);
  }
}

// In a strictly rising or strictly falling run every subsequence is bitonic.
TEST(BitonicModel, CountsPastTheModulusAreReduced) {
  for (int n : {29, 30, 31, 64, 2000, 100000}) {
    std::vector<int> rising, falling;
    for (int v = 0; v < n; ++v) {
      rising.push_back(INT_MIN + v);
      falling.push_back(INT_MAX - v);
    }
    EXPECT_EQ(bitonic_model::count(rising), all_subsets(n)) << n;
    EXPECT_EQ(bitonic_model::count(falling), all_subsets(n)) << n;
  }
}

// Values drawn from one of a few ranges: narrow ones with many equal values,
// a wider one, and the whole 32-bit range; -1 is left out when asked.
std::vector<int> random_values(std::mt19937& rng, int n, bool allow_minus_one) {
  struct Range { long long lo, hi; };
  static const Range ranges[] = {{0, 0},   {-1, 1},    {-3, 2},           {-2, 5},
                                 {0, 100}, {-50, 50}, {INT_MIN, INT_MAX}};
  const Range range = ranges[rng() % std::size(ranges)];
  std::uniform_int_distribution<long long> value(range.lo, range.hi);
  std::vector<int> values(n);
  for (int& v : values) {
    do v = static_cast<int>(value(rng));
    while (v == -1 && !allow_minus_one);
  }
  return values;
}

run_result count_with(const std::string& program, const std::vector<int>& values) {
  return run_program(program_path(program), {}, {.input = sequence_input(values)});
}

std::string answer(const std::vector<int>& values) {
  return std::to_string(bitonic_model::count(values)) + "\n";
}

// At most 16 values: every count is at most 2^16 - 1, below the modulus, so
// bitonic_enum's exact count is the model's.
TEST(BitonicModel, AgreesWithTheExhaustiveCounter) {
  std::mt19937 rng(5);
  for (int iteration = 0; iteration < 300; ++iteration) {
    const std::vector<int> values = random_values(rng, static_cast<int>(rng() % 17), false);
    run_result r = count_with("bitonic_enum", values);
    ASSERT_EQ(r.exit_code, 0) << sequence_input(values);
    ASSERT_EQ(r.out, answer(values)) << sequence_input(values);
  }
}

TEST(BitonicModel, AgreesWithTheQuadraticCounterOnLongSequences) {
  std::mt19937 rng(13);
  for (int n : {1, 2, 17, 100, 500, 1000, 1999, 2000, 3000, 3001}) {
    for (int repeat = 0; repeat < 3; ++repeat) {
      const std::vector<int> values = random_values(rng, n, true);
      run_result r = count_with("bitonic_count", values);
      ASSERT_EQ(r.exit_code, 0) << n;
      EXPECT_EQ(r.out, answer(values)) << n;
    }
  }
}

// The tests of the counter task are drawn by sequence_gen; every shape, at
// lengths up to a few thousand.
TEST(BitonicModel, AgreesWithTheQuadraticCounterOnGeneratedSequences) {
  const std::vector<std::vector<std::string>> shapes = {
      {"-shape", "random", "-max", "1000000000"}, {"-shape", "random", "-max", "5"},
      {"-shape", "sorted", "-max", "1000000000"}, {"-shape", "reversed", "-max", "100"},
      {"-shape", "equal", "-max", "7"},           {"-shape", "zigzag", "-max", "1000000000"},
      {"-shape", "permutation"},                  {"-shape", "small"},
      {"-shape", "extreme"}};
  for (const std::vector<std::string>& shape : shapes) {
    for (const char* n : {"10", "300", "3000"}) {
      for (const char* seed : {"1", "2"}) {
        std::vector<std::string> args = {"-n", n};
        args.insert(args.end(), shape.begin(), shape.end());
        args.push_back(seed);
        run_result generated = run_program(program_path("sequence_gen"), args);
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        const std::vector<int> values = sequence::parse(generated.out).values;
        run_result r = run_program(program_path("bitonic_count"), {}, {.input = generated.out});
        ASSERT_EQ(r.exit_code, 0) << shape[1] << " " << n << " " << seed;
        EXPECT_EQ(r.out, answer(values)) << shape[1] << " " << n << " " << seed;
      }
    }
  }
}

}  // namespace
