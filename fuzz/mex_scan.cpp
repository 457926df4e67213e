// Feeds arbitrary text to mex_scan's main, in process, and compares its
// answer with mex_brute's on the values it read. A finding: a different
// answer, exit 0 with anything on standard error, a non-zero status other
// than 1 or without exactly one line on standard error, output before an
// error, an escaping exception, a crash, a sanitizer report, or a run over
// the script's time or memory limits.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "mex_brute.h"
#include "support/tool_run.h"

// The program's main (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int mex_scan_main();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fuzz::outcome o = fuzz::run_in_process("mex_scan", [] { return mex_scan_main(); }, text);
  fuzz::expect_orderly("mex_scan", o);
  if (o.status != 0) {
    if (!o.out.empty()) fuzz::finding("mex_scan", "output before an error", o);
    return 0;
  }
  // A success read n and then n values as formatted ints: so does this.
  std::istringstream in(text);
  int n = 0;
  in >> n;
  std::vector<int> values(static_cast<std::size_t>(n));
  for (int& v : values) in >> v;
  if (o.out != std::to_string(tasks::mex_scan::mex_brute(values)) + "\n") {
    fuzz::finding("mex_scan", "differs from mex_brute", o);
  }
  return 0;
}
