// Implementation of the generator layer; see gen.h.
#include "gen.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr unsigned long long kMultiplier = 0x5DEECE66DULL;
constexpr unsigned long long kAddend = 0xBULL;
constexpr unsigned long long kMask = (1ULL << 48) - 1;

std::map<std::string, std::string> options;

bool is_option(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' &&
         std::isalpha(static_cast<unsigned char>(arg[1]));
}

}  // namespace

random_t rnd;

void quit_fail(const std::string& message) {
  std::fprintf(stderr, "FAIL %s\n", message.c_str());
  std::exit(3);
}

void random_t::set_seed(int argc, char* argv[]) {
  unsigned long long seed = 3905348978240129619ULL;
  for (int i = 1; i < argc; ++i) {
    for (const char* p = argv[i]; *p != '\0'; ++p) {
      // A char converted to unsigned int: bytes of 128 and more count as
      // c + 0xFFFFFF00 where char is signed, as on this platform.
      seed = seed * kMultiplier + static_cast<unsigned int>(*p) + kAddend;
    }
    seed += kMultiplier / kAddend;
  }
  seed_ = seed & kMask;
}

long long random_t::next_bits(int bits) {
  if (bits <= 48) {
    seed_ = (seed_ * kMultiplier + kAddend) & kMask;
    return static_cast<long long>(seed_ >> (48 - bits));
  }
  long long high = next_bits(31);  // drawn first
  long long low = next_bits(32);
  return (high << 32) ^ low;
}

long long random_t::next(long long n) {
  if (n <= 0) quit_fail("random_t::next(long long n): n must be positive");
  const long long limit = LLONG_MAX / n * n;
  long long bits;
  do {
    bits = next_bits(63);
  } while (bits >= limit);
  return bits % n;
}

int random_t::next(int from, int to) {
  return static_cast<int>(next(static_cast<long long>(to) - from + 1) + from);
}

void registerGen(int argc, char* argv[], int version) {
  if (version != 1) quit_fail("registerGen: only random generator version 1 is built in");
  rnd.set_seed(argc, argv);
  options.clear();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!is_option(arg)) continue;
    std::size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      options[arg.substr(1, eq - 1)] = arg.substr(eq + 1);
    } else {
      // "-name value": the next argument is the value whatever it looks like
      // (so "-n -5" gives -5); a trailing "-name" has the empty value.
      options[arg.substr(1)] = i + 1 < argc ? argv[++i] : "";
    }
  }
}

namespace gen_detail {

const std::string& option_text(const std::string& name) {
  auto it = options.find(name);
  if (it == options.end()) quit_fail("Opts: unknown key '" + name + "'");
  return it->second;
}

long long parse_integer(const std::string& text, long long min, long long max) {
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) quit_fail("Opts: expected integer but '" + text + "' found");
  for (std::size_t j = i; j < text.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(text[j]))) {
      quit_fail("Opts: expected integer but '" + text + "' found");
    }
  }
  // Accumulate as a negative number so that LLONG_MIN fits.
  long long value = 0;
  bool overflow = false;
  for (std::size_t j = i; j < text.size() && !overflow; ++j) {
    int digit = text[j] - '0';
    if (value < (LLONG_MIN + digit) / 10) overflow = true;
    else value = value * 10 - digit;
  }
  if (!overflow && i == 0) {
    if (value == LLONG_MIN) overflow = true;
    else value = -value;
  }
  if (overflow || value < min || value > max) {
    quit_fail("Opts: integer overflow: expected integer but '" + text + "' found");
  }
  return value;
}

}  // namespace gen_detail
