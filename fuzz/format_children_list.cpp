// Feeds arbitrary text to the children_list format's parse. A finding: anything but a
// test or format_error out of parse, a test that write-then-parse changes,
// a shrunk variant equal to the test or invalid (support/format_target.h);
// and any sanitizer report.
#include <cstddef>
#include <cstdint>

#include "children_list.h"
#include "support/format_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::check_format<children_list::test>("children_list", {reinterpret_cast<const char*>(data), size}, children_list::parse,
                               children_list::write, children_list::shrink);
  return 0;
}
