// Feeds arbitrary text to both subsequence counters' mains, in process. On
// a declared n of at most 12 both run and must print the same number (the
// exact count is below 2^12, under the modulus); up to n = 3000 only the
// quadratic one runs; above, neither (their cost is what n declares: missing
// values count as 0). A finding: different answers, exit 0 with anything on
// standard error, a non-zero status other than 1 or without exactly one line
// on standard error, output before an error, an escaping exception, a crash
// or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/tool_run.h"

// The programs' mains (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int bitonic_count_main();
extern "C" int bitonic_enum_main();

namespace {

fuzz::outcome run(const char* tool, int (*entry)(), std::string_view text) {
  const fuzz::outcome o = fuzz::run_in_process(tool, entry, text);
  fuzz::expect_orderly(tool, o);
  if (o.status != 0 && !o.out.empty()) fuzz::finding(tool, "output before an error", o);
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long long n = fuzz::first_number(text);
  if (n > 3000) return 0;
  const fuzz::outcome quadratic = run("bitonic_count", bitonic_count_main, text);
  if (n > 12) return 0;
  const fuzz::outcome exhaustive = run("bitonic_enum", bitonic_enum_main, text);
  if (quadratic.status != exhaustive.status || quadratic.out != exhaustive.out) {
    fuzz::finding("bitonic_count", "differs from bitonic_enum (" + exhaustive.out + ")", quadratic);
  }
  return 0;
}
