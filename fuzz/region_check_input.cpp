// Feeds arbitrary text to region_check as INPUT. When the text is a tree the
// coloured-tree format accepts (at most 2000 vertices), OUTPUT and ANSWER
// are both region_model's least partition of it, which region_check must
// accept (exit 0); otherwise both are "1\n1 1\n" and any verdict may come.
// A finding: a valid tree whose model partition is not accepted, an exit
// status outside 0..3, a standard error other than exactly one line, an
// escaping exception, a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "coloured_tree.h"
#include "format_error.h"
#include "region_model.h"
#include "support/temp_files.h"
#include "support/tool_run.h"

// The checker's main (in_process_tool in fuzz/CMakeLists.txt).
extern "C" int region_check_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string partition = "1\n1 1\n";
  bool valid = false;
  try {
    const coloured_tree::test t = coloured_tree::parse(text);
    if (t.colours.size() <= 2000) {
      partition = region_model::write(region_model::least_partition(t));
      valid = true;
    }
  } catch (const formats::format_error&) {
  }
  const fuzz::outcome o = fuzz::run_in_process(
      "region_check", region_check_main,
      {fuzz::temp_file("input.txt", text), fuzz::temp_file("output.txt", partition),
       fuzz::temp_file("answer.txt", partition)},
      "");
  fuzz::expect_one_line("region_check", o, {0, 1, 2, 3});
  if (valid && o.status != 0) fuzz::finding("region_check", "the model's partition of a valid tree is refused", o);
  return 0;
}
