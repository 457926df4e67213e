// Feeds arbitrary text to region_split, built with the sanitizers in the
// fuzz build (on its 256 MiB stack, as every program) and run as a child,
// since its arrays live for the whole process and a run counts its groups
// from their start values. When the text is a tree the coloured-tree
// format accepts, region_check (in process) must accept region_split's
// output against region_model's least partition. A finding: a rejected output, exit 0 with
// anything on standard error, a non-zero status other than 1 or without
// exactly one line on standard error, output before an error, a signal, a
// sanitizer report, more than 5 s or 300 MiB on an input of a few thousand
// bytes, an escaping exception.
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
  const fuzz::outcome o = fuzz::run_child(fuzz::built("region_split"), {}, text, 10);
  fuzz::expect_orderly("region_split", o);
  fuzz::expect_cheap("region_split", o);
  if (o.status != 0) {
    if (!o.out.empty()) fuzz::finding("region_split", "output before an error", o);
    return 0;
  }
  coloured_tree::test t;
  try {
    t = coloured_tree::parse(text);
  } catch (const formats::format_error&) {
    return 0;  // beyond the format (e.g. tokens after the last edge): no reference
  }
  const std::string answer = region_model::write(region_model::least_partition(t));
  const fuzz::outcome check = fuzz::run_in_process(
      "region_check", region_check_main,
      {fuzz::temp_file("input.txt", text), fuzz::temp_file("output.txt", o.out),
       fuzz::temp_file("answer.txt", answer)},
      "");
  if (check.status != 0) fuzz::finding("region_split", "region_check refuses its output: " + check.err, o);
  return 0;
}
