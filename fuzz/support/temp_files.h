// Files that an in-process tool reads by name: one folder per fuzzer
// process (proc::temp_dir, made at the first use and removed at exit), each
// file rewritten per input.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "process.h"

namespace fuzz {

// The path of `name` in this process's folder, holding `text`.
inline std::string temp_file(const std::string& name, std::string_view text) {
  static const proc::temp_dir dir("fuzz-files");
  const std::filesystem::path path = dir.path / name;
  std::filesystem::create_directories(path.parent_path());
  proc::write_file(path, std::string(text));
  return path.string();
}

}  // namespace fuzz
