// Feeds arbitrary text to the coloured_tree format's parse. A finding: anything but a
// test or format_error out of parse, a test that write-then-parse changes,
// a shrunk variant equal to the test or invalid (support/format_target.h);
// and any sanitizer report.
#include <cstddef>
#include <cstdint>

#include "coloured_tree.h"
#include "support/format_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::check_format<coloured_tree::test>("coloured_tree", {reinterpret_cast<const char*>(data), size}, coloured_tree::parse,
                               coloured_tree::write, coloured_tree::shrink);
  return 0;
}
