// Feeds an arbitrary dialogue to circle_judge as the program's side, for a
// fixed circle (3 4 10, the README's) and a RESULT file. A finding: an exit
// status other than 0, 1 or 2 (with a valid test and a writable RESULT
// nothing the program sends is the judge's failure), a standard error other
// than exactly one line, a RESULT without its verdict line, an escaping
// exception, a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "support/temp_files.h"
#include "support/tool_run.h"

// The judge's main (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int circle_judge_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string circle = fuzz::temp_file("circle.txt", "3 4 10\n");
  const std::string result = fuzz::temp_file("result.txt", "");
  const fuzz::outcome o = fuzz::run_in_process(
      "circle_judge", circle_judge_main, {circle, result},
      {reinterpret_cast<const char*>(data), size});
  fuzz::expect_one_line("circle_judge", o, {0, 1, 2});
  std::ifstream in(result);
  std::string first;
  std::getline(in, first);
  if (first.rfind("verdict ", 0) != 0) fuzz::finding("circle_judge", "RESULT lacks its verdict line", o);
  return 0;
}
