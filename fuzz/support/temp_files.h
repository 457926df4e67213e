// Files that an in-process tool reads by name: one folder per fuzzer
// process, made at the first use and removed at exit, each file rewritten
// per input.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// The path of `name` in this process's folder, holding `text`.
inline std::string temp_file(const std::string& name, std::string_view text) {
  static const std::filesystem::path dir = [] {
    static char pattern[] = "/tmp/fuzz-files.XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(pattern, ignored);
    });
    return std::filesystem::path(pattern);
  }();
  const std::filesystem::path path = dir / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out.flush()) std::abort();
  return path.string();
}

}  // namespace fuzz
