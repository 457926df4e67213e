// Feeds arbitrary text to the queue_script format's parse. A finding: anything but a
// test or format_error out of parse, a test that write-then-parse changes,
// a shrunk variant equal to the test or invalid (support/format_target.h);
// and any sanitizer report.
#include <cstddef>
#include <cstdint>

#include "queue_script.h"
#include "support/format_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::check_format<queue_script::test>("queue_script", {reinterpret_cast<const char*>(data), size}, queue_script::parse,
                               queue_script::write, queue_script::shrink);
  return 0;
}
