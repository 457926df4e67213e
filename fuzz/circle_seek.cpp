// Feeds arbitrary replies to both circle finders' mains, in process. A
// finding: an exit status other than 0, anything on standard error, a
// dialogue other than exactly 90 (circle_seek) or 400 (circle_seek_fixed)
// query lines "? x y" followed by one answer line "! x y", an escaping
// exception, a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "support/tool_run.h"

// The programs' mains (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int circle_seek_main();
extern "C" int circle_seek_fixed_main();

namespace {

void check(const char* tool, int (*entry)(), std::string_view replies, int queries) {
  const fuzz::outcome o = fuzz::run_in_process(tool, entry, replies);
  fuzz::expect_orderly(tool, o, {});
  std::istringstream lines(o.out);
  int asked = 0;
  std::string line;
  while (std::getline(lines, line) && line.rfind("? ", 0) == 0) ++asked;
  const bool answered = line.rfind("! ", 0) == 0 && !std::getline(lines, line);
  if (asked != queries || !answered || o.out.empty() || o.out.back() != '\n') {
    fuzz::finding(tool, "a dialogue of " + std::to_string(asked) + " queries without one final answer line", o);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view replies(reinterpret_cast<const char*>(data), size);
  check("circle_seek", circle_seek_main, replies, 90);
  check("circle_seek_fixed", circle_seek_fixed_main, replies, 400);
  return 0;
}
