// The generator layer: what a test generator needs from a contest support
// library, with the same names, so generators read as contest generators do.
//
//   registerGen(argc, argv, 1)  seeds `rnd` from the arguments, reads options
//   opt<T>(name)                value of option `name`; T = int, long long or
//                               std::string
//   rnd.next(from, to)          uniform int in [from, to], both included
//   rnd.next(n)                 uniform long long in [0, n)
//   quit_fail(message)          the fail verdict: "FAIL message" on stderr,
//                               exit status 3
//
// The random sequence is the 48-bit linear congruential generator in its
// "version 1" form, so a command line draws exactly what generators built on
// that library draw for it. Options are "-name value" or "-name=value"; every
// other argument only changes the seed. Each draw is O(1) expected; parsing is
// linear in the length of the command line.
//
// Tested by tests/gen_test.cpp (seeding, draws, option syntax and messages).
#pragma once

#include <limits>
#include <string>
#include <type_traits>

// Prints "FAIL <message>" and a newline on standard error and exits with
// status 3. Standard output is left as it is (anything already written is
// flushed at exit).
[[noreturn]] void quit_fail(const std::string& message);

class random_t {
 public:
  // Seeds from argv[1..argc-1]; argv[0] takes no part.
  void set_seed(int argc, char* argv[]);
  // Uniform in [0, n); n <= 0 is the fail verdict.
  long long next(long long n);
  // Uniform in [from, to]; an empty range is the fail verdict.
  int next(int from, int to);

 private:
  long long next_bits(int bits);
  unsigned long long seed_ = 0;
};

extern random_t rnd;

// Registers the program as a generator: seeds `rnd` and reads the options.
// Only version 1 of the random sequence is built in.
void registerGen(int argc, char* argv[], int version);

namespace gen_detail {
// The text given for option `name`; a missing option is the fail verdict.
const std::string& option_text(const std::string& name);
// `text` as a decimal integer in [min, max], or the fail verdict.
long long parse_integer(const std::string& text, long long min, long long max);
}  // namespace gen_detail

template <typename T>
T opt(const std::string& name) {
  const std::string& text = gen_detail::option_text(name);
  if constexpr (std::is_same_v<T, std::string>) {
    return text;
  } else {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, long long>,
                  "opt<T>: T is int, long long or std::string");
    return static_cast<T>(gen_detail::parse_integer(
        text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
}
