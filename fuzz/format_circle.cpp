// Feeds arbitrary text to the circle format's parse. A finding: anything but a
// test or format_error out of parse, a test that write-then-parse changes,
// a shrunk variant equal to the test or invalid (support/format_target.h);
// and any sanitizer report.
#include <cstddef>
#include <cstdint>

#include "circle.h"
#include "support/format_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::check_format<circle::test>("circle", {reinterpret_cast<const char*>(data), size}, circle::parse,
                               circle::write, circle::shrink);
  return 0;
}
