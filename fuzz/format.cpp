// Feeds arbitrary text to one input format's parse: the format that the
// build names (FUZZ_FORMAT, its namespace; FUZZ_FORMAT_NAME; FUZZ_FORMAT_HEADER),
// compiled once per format folder that tools/CMakeLists.txt finds, as
// fuzz_format_<format>.
// For any text, parse either accepts it or throws format_error (anything
// else escaping is a finding, as libFuzzer reports an uncaught exception); an
// accepted test survives write-then-parse unchanged, and every variant
// shrink offers differs from the test and is itself valid:
// parse(write(s)) == s; measure and classify give one entry per quantity and
// per class. Any sanitizer report is a finding too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include FUZZ_FORMAT_HEADER
#include "format_error.h"

namespace {

namespace format = FUZZ_FORMAT;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "finding: %s: %s\n", FUZZ_FORMAT_NAME, what.c_str());
  std::abort();
}

bool round_trips(const format::test& t) {
  try {
    return format::parse(format::write(t)) == t;
  } catch (const formats::format_error& e) {
    fail(std::string("the written text is rejected: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  format::test t;
  try {
    t = format::parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const formats::format_error&) {
    return 0;
  }
  if (!round_trips(t)) fail("parse(write(t)) differs from t");
  if (format::measure(t).size() != std::size(format::quantities)) fail("measure gives another count");
  if (format::classify(t).size() != std::size(format::classes)) fail("classify gives another count");
  for (const format::test& s : format::shrink(t)) {
    if (s == t) fail("shrink offers the test itself");
    if (!round_trips(s)) fail("a shrunk variant does not survive write-then-parse");
  }
  return 0;
}
