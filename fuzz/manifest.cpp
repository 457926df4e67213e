// Feeds arbitrary text to the runner's manifest reader as tasks/<task>/task.txt.
// A finding: an exception other than std::runtime_error (the reader's one
// way to reject a manifest), a rejection message that is not one line
// starting with the file's path, a manifest accepted without what the format
// requires (time and memory limits above 0, a format, an accepted first
// program, a test, a sample), a crash or a sanitizer report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "task/manifest.h"
#include "support/temp_files.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "finding: manifest: %s\n", what.c_str());
  std::abort();
}

const std::filesystem::path& manifest_path() {
  static const std::filesystem::path path = fuzz::temp_file("task/task.txt", "");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& path = manifest_path();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
  }
  runner::task_manifest m;
  try {
    m = runner::read_manifest(path);
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    if (message.rfind(path.string() + ":", 0) != 0) fail("a rejection that does not start with the path: " + message);
    if (message.find('\n') != std::string::npos) fail("a rejection of more than one line: " + message);
    return 0;
  }
  if (!(m.time_limit > 0) || m.memory_limit_mib <= 0) fail("accepted without positive limits");
  if (m.format.empty()) fail("accepted without a format");
  if (m.programs.empty() || m.programs[0].must_fail) fail("accepted without an accepted first program");
  if (m.tests.empty()) fail("accepted without a test");
  if (std::none_of(m.tests.begin(), m.tests.end(), [](const runner::test_line& t) { return t.sample; })) {
    fail("accepted without a sample");
  }
  if (m.name != "task") fail("the task's name is not its folder's");
  return 0;
}
