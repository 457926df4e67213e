// Feeds arbitrary text to root_report's main, in process. A finding: exit 0
// with anything on standard error, or without the line "1" first; a
// non-zero status other than 1, or without exactly one line on standard
// error; output before an error; an escaping exception; a crash, a
// sanitizer report, or a run over the script's time or memory limits
// (nothing here may cost more than the tokens read).
#include <cstddef>
#include <cstdint>

#include "support/tool_run.h"

// The program's main (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int root_report_main();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::outcome o = fuzz::run_in_process("root_report", [] { return root_report_main(); },
                                               {reinterpret_cast<const char*>(data), size});
  fuzz::expect_orderly("root_report", o);
  if (o.status == 0 && o.out.rfind("1\n", 0) != 0) fuzz::finding("root_report", "no line 1 first", o);
  if (o.status != 0 && !o.out.empty()) fuzz::finding("root_report", "output before an error", o);
  return 0;
}
