// Feeds arbitrary text to region_check as OUTPUT, for a fixed tree (15
// vertices, 3 colours, from tree_gen) and the reference partition that
// region_model gives for it. A finding: an exit status other than 0 (ok), 1
// (wrong answer) or 2 (malformed output), since with a valid tree and a
// least reference nothing in OUTPUT is the checker's failure; a standard
// error other than exactly one line; an escaping exception; a crash or a
// sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "coloured_tree.h"
#include "region_model.h"
#include "support/temp_files.h"
#include "support/tool_run.h"

// The checker's main (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int region_check_main(int argc, char** argv);

namespace {

// tree_gen -n 15 -shape random -colours 3 fuzz
const char* const kTree =
    "15\n1 2 2 2 1 3 3 1 3 1 3 3 3 3 3\n"
    "9 5\n10 7\n11 6\n10 13\n11 12\n12 4\n3 1\n15 13\n3 2\n12 8\n9 14\n5 13\n3 7\n11 13\n";

struct fixture {
  std::string input, answer;
};

const fixture& files() {
  static const fixture f = [] {
    const std::string answer = region_model::write(region_model::least_partition(coloured_tree::parse(kTree)));
    return fixture{fuzz::temp_file("input.txt", kTree), fuzz::temp_file("answer.txt", answer)};
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fixture& f = files();
  std::string output = fuzz::temp_file("output.txt", {reinterpret_cast<const char*>(data), size});
  const fuzz::outcome o =
      fuzz::run_in_process("region_check", region_check_main, {f.input, output, f.answer}, "");
  fuzz::expect_one_line("region_check", o, {0, 1, 2});
  return 0;
}
