// bitonic_count and bitonic_enum end to end: exact bytes and exit status
// over a table of sequences (whitespace variants, extreme values, input that
// ends or breaks early), the errors for n outside their ranges, and stress
// cross-checks: the two counters against each other on random short
// sequences, and bitonic_count against the plain form of its passes
// (tasks/bitonic_count/bitonic_count_plain.cpp) on random long ones, bit for bit,
// on every vector unit this machine has (BITONIC_COUNT_PATH), and the vector
// units' inner sums against a plain loop, past the lanes' flush bound.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "less_sums.h"
#include "support/process.h"
#include "support/sequence_text.h"

namespace {

// The vector units bitonic_count can be forced onto, with whether this
// processor has each (SSE2 is part of x86-64).
struct unit { const char* name; bool available; };
const unit kUnits[] = {{"sse2", true},
                       {"avx2", __builtin_cpu_supports("avx2") != 0},
                       {"avx512", __builtin_cpu_supports("avx512f") != 0}};

constexpr long long kMod = 1000000007;

run_result count(const std::string& program, const std::string& input) {
  return run_program(program_path(program), {}, {.input = input});
}

// bitonic_count with BITONIC_COUNT_PATH set to `unit`, through env(1): the
// programs get the environment this test started with.
run_result count_on(const char* unit, const std::string& input) {
  return run_program("/usr/bin/env",
                     {std::string("BITONIC_COUNT_PATH=") + unit, program_path("bitonic_count")},
                     {.input = input});
}

std::string rising_input(int n) {
  std::vector<int> values;
  for (int v = 1; v <= n; ++v) values.push_back(v);
  return sequence_input(values);
}

// Inputs and counts that hold for both programs: every count is below the
// modulus, so bitonic_count's remainder is the exact count of bitonic_enum.
TEST(Bitonic, BothCountersAnswer) {
  const std::string min = std::to_string(INT_MIN), max = std::to_string(INT_MAX);
  struct Case { std::string input; long long out; };
  const std::vector<Case> cases = {
      {"0\n", 0},
      {"1\n7\n", 1},
      {"3\n5 5 5\n", 3},
      {"3\n1 2 3\n", 7},
      {"3\n1 3 2\n", 7},
      {"3\n2 1 3\n", 6},
      {"5\n1 2 3 2 1\n", 26},
      {"1\n-1\n", 1},
      {"2\n5 -1\n", 3},
      {"2\n-1 -1\n", 2},             // -1 -1 has equal neighbours
      {"3\n-1 -3 -2\n", 6},          // -1 -3 -2 falls, then rises
      {"4\n-1 -1 -1 -1\n", 4},
      {"4\n-1 5 -1 5\n", 9},         // 4 singles, -1 5 three times, 5 -1, -1 5 -1
      {"3\n" + min + " " + max + " " + min + "\n", 6},
      {"2\n" + max + " " + max + "\n", 2},
      {"3\n" + max + " " + min + " " + max + "\n", 5},
      {rising_input(20), (1LL << 20) - 1},
      {"\n 3\t1\r\n3\n\n2 ", 7},     // any whitespace, no final newline
      {"1 7 8 9", 1},                // tokens after the n-th value
      // Values the input does not supply stay 0, from the first failed read on.
      {"3\n1 2", 7},                 // 1 2 0
      {"2\n-1", 3},                  // -1 0
      {"4\n2 x 5 6\n", 7},           // 2 0 0 0
      {"3\n5 2147483648 1\n", 5},    // 5 0 0: an out-of-range token is not read
      {"3\n5 1.5 3\n", 7},           // 5 1 0
  };
  for (const std::string program : {"bitonic_count", "bitonic_enum"}) {
    for (const Case& c : cases) {
      run_result r = count(program, c.input);
      EXPECT_EQ(r.exit_code, 0) << program << " " << c.input;
      EXPECT_EQ(r.out, std::to_string(c.out) + "\n") << program << " " << c.input;
      EXPECT_EQ(r.err, "") << program << " " << c.input;
    }
  }
}

// In a strictly rising or strictly falling run of n values all 2^n - 1
// subsequences are bitonic, so these counts pass the modulus from n = 30 on.
// bitonic_enum would need n * 2^n steps here; the short runs above check it.
TEST(Bitonic, CountsPastTheModulusAreReduced) {
  for (int n : {30, 31, 64, 2000}) {
    long long all = 1;  // 2^n mod 1000000007
    for (int i = 0; i < n; ++i) all = all * 2 % kMod;
    const std::string expected = std::to_string((all - 1 + kMod) % kMod) + "\n";
    std::vector<int> falling;
    for (int v = -1; v >= -n; --v) falling.push_back(v);  // -1, -2, .., -n
    for (const std::string& input : {rising_input(n), sequence_input(falling)}) {
      run_result r = count("bitonic_count", input);
      EXPECT_EQ(r.exit_code, 0) << input;
      EXPECT_EQ(r.out, expected) << input;
    }
  }
}

TEST(Bitonic, NOutsideItsRangeIsAnError) {
  struct Case { std::string program, input, err; };
  std::vector<Case> cases;
  for (const std::string program : {"bitonic_count", "bitonic_enum"}) {
    const std::string no_n = program + ": n is missing or is not a 32-bit integer\n";
    const std::string negative = program + ": n is negative\n";
    for (const char* input : {"", " \n", "x 1", "2147483648 1"}) {
      cases.push_back({program, input, no_n});
    }
    cases.push_back({program, "-1\n", negative});
    cases.push_back({program, "-2147483648 1 2", negative});
  }
  const std::string too_many =
      "bitonic_enum: n is above 62, so a subset of positions does not fit in a signed 64-bit "
      "mask\n";
  for (const char* input : {"63\n", "64 1 2 3", "2147483647"}) {
    cases.push_back({"bitonic_enum", input, too_many});
  }
  for (const Case& c : cases) {
    run_result r = count(c.program, c.input);
    EXPECT_EQ(r.exit_code, 1) << c.program << " " << c.input;
    EXPECT_EQ(r.out, "") << c.program << " " << c.input;
    EXPECT_EQ(r.err, c.err) << c.program << " " << c.input;
  }
}

// Values drawn from one of a few ranges: small ones around -1 (many equal
// values, many -1), a wider one, and the whole 32-bit range.
std::vector<int> random_values(std::mt19937& rng, int n) {
  struct Range { long long lo, hi; };
  static const Range ranges[] = {{-1, -1}, {-1, 1}, {-3, 2}, {-2, 5}, {-50, 50},
                                 {INT_MIN, INT_MAX}};
  const Range range = ranges[rng() % std::size(ranges)];
  std::uniform_int_distribution<long long> value(range.lo, range.hi);
  std::vector<int> values(n);
  for (int& v : values) v = static_cast<int>(value(rng));
  return values;
}

TEST(Bitonic, CountersAgreeOnRandomShortSequences) {
  std::mt19937 rng(7);
  for (int iteration = 0; iteration < 80; ++iteration) {
    const std::string input = sequence_input(random_values(rng, static_cast<int>(rng() % 17)));
    run_result fast = count("bitonic_count", input);
    run_result exhaustive = count("bitonic_enum", input);
    ASSERT_EQ(fast.exit_code, 0) << input;
    ASSERT_EQ(exhaustive.exit_code, 0) << input;
    ASSERT_EQ(fast.out, exhaustive.out) << input;
  }
}

// Every unit the processor has gives the bytes of the plain form on the same
// inputs: lengths around the block of pivots and the widest lanes, values
// with many ties, counts past the modulus. A unit it lacks is refused in
// order, as is a name outside the three.
TEST(Bitonic, EveryVectorUnitCountsTheSame) {
  std::mt19937 rng(13);
  std::vector<std::string> inputs;
  for (int n : {1, 2, 3, 4, 5, 15, 16, 17, 33, 64, 100, 257, 1000}) {
    inputs.push_back(sequence_input(random_values(rng, n)));
    std::vector<int> ties(n);
    for (int& v : ties) v = static_cast<int>(rng() % 5) - 2;
    inputs.push_back(sequence_input(ties));
  }
  std::vector<std::string> plain;
  for (const std::string& input : inputs) plain.push_back(count("bitonic_count_plain", input).out);
  int ran = 0;
  for (const unit& u : kUnits) {
    if (!u.available) {
      run_result r = count_on(u.name, "1\n1\n");
      EXPECT_EQ(r.exit_code, 1) << u.name;
      EXPECT_EQ(r.out, "") << u.name;
      EXPECT_NE(r.err.find("lacks that vector unit"), std::string::npos) << u.name << r.err;
      continue;
    }
    ++ran;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      run_result r = count_on(u.name, inputs[i]);
      ASSERT_EQ(r.exit_code, 0) << u.name << " " << inputs[i];
      EXPECT_EQ(r.out, plain[i]) << u.name << " " << inputs[i];
    }
  }
  EXPECT_GE(ran, 1);
  for (const char* bad : {"", "avx", "SSE2", "avx512 "}) {
    run_result r = count_on(bad, "1\n1\n");
    EXPECT_EQ(r.exit_code, 1) << bad;
    EXPECT_EQ(r.out, "") << bad;
    EXPECT_EQ(r.err, "bitonic_count: BITONIC_COUNT_PATH=" + std::string(bad) +
                         ": not one of sse2, avx2, avx512\n");
  }
}

// The inner sums of each unit against a plain loop, on arrays long enough
// that the 32-bit lanes are moved to the 64-bit sums more than once (every
// kFlush additions per lane), with counts just below 2^30, where a late move
// would wrap. One pivot above every value catches a lost addition, one
// below all catches a stray one.
TEST(Bitonic, VectorSumsSurviveTheLanesFlush) {
  using sums_fn = void (*)(const int*, const std::uint32_t*, int, const int*, std::uint64_t*);
  const std::pair<const unit*, sums_fn> kernels[] = {
      {&kUnits[0], less_sums::sums_sse2<less_sums::kBlock>},
      {&kUnits[1], less_sums::sums_avx2<less_sums::kBlock>},
      {&kUnits[2], less_sums::sums_avx512<less_sums::kBlock>}};
  std::mt19937 rng(17);
  const int longest = 16 * less_sums::kFlush * 2 + 21;
  std::vector<int> seq(longest);
  std::vector<std::uint32_t> counts(longest);
  for (int j = 0; j < longest; ++j) {
    seq[j] = static_cast<int>(rng() % 1000) - 500;
    counts[j] = (1u << 30) - 1 - rng() % 4;
  }
  const int pivots[less_sums::kBlock] = {INT_MAX, INT_MIN, 0, -250};
  for (const auto& [u, sums] : kernels) {
    if (!u->available) continue;
    for (int len : {0, 3, 4 * less_sums::kFlush + 1, 8 * less_sums::kFlush - 1,
                    16 * less_sums::kFlush + 15, longest}) {
      std::uint64_t got[less_sums::kBlock];
      sums(seq.data(), counts.data(), len, pivots, got);
      for (int p = 0; p < less_sums::kBlock; ++p) {
        std::uint64_t want = 0;
        for (int j = 0; j < len; ++j) want += seq[j] < pivots[p] ? counts[j] : 0;
        EXPECT_EQ(got[p], want) << u->name << " len " << len << " pivot " << pivots[p];
      }
    }
  }
}

// Long sequences, whose counts pass the modulus many times over: the rising
// and falling runs give counts up to 2^n, the random ones mix every case of
// the comparison, and the lengths cover every remainder of the loop's lanes.
TEST(Bitonic, CountMatchesThePlainPassesBitForBit) {
  std::mt19937 rng(11);
  std::vector<std::vector<int>> sequences;
  for (int n : {61, 62, 63, 64, 1000, 2001}) sequences.push_back(random_values(rng, n));
  std::vector<int> mountain;
  for (int v = 0; v < 1500; ++v) mountain.push_back(v % 700 < 350 ? v % 700 : 700 - v % 700);
  sequences.push_back(mountain);
  std::vector<int> falling;
  for (int v = 0; v < 1003; ++v) falling.push_back(INT_MAX - v);
  sequences.push_back(falling);
  for (const std::vector<int>& values : sequences) {
    const std::string input = sequence_input(values);
    run_result fast = count("bitonic_count", input);
    run_result plain = count("bitonic_count_plain", input);
    ASSERT_EQ(fast.exit_code, 0) << values.size();
    ASSERT_EQ(plain.exit_code, 0) << values.size();
    EXPECT_EQ(fast.out, plain.out) << values.size();
  }
}

}  // namespace
