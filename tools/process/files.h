// Whole files, programs on PATH and temporary folders for the setter's
// tools: small helpers
// that the process layer and its callers share.
// Cost: one pass over the file; the folder's removal walks it once.
// Tested through tests/process_test.cpp and every test that reads outputs.
#pragma once

#include <filesystem>
#include <string>

namespace proc {

// A whole file, read or written in binary; write_file throws
// std::runtime_error when the text cannot be written.
std::string slurp(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

// `name` as the shell would run it: itself when it holds a '/', else the
// first executable file of that name in PATH's folders (confstr's default
// PATH when the variable is unset); empty when there is none. The process
// layer starts a path, not a name.
std::string find_on_path(const std::string& name);

// A fresh temporary directory, removed with everything in it.
struct temp_dir {
  std::filesystem::path path;
  explicit temp_dir(const std::string& prefix);
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
};

}  // namespace proc
