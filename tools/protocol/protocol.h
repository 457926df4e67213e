// What the programs of a judge package share beside the code of their task:
// the exit codes of the validator protocol, reading a whole input without
// exceptions, telling the package's command line from a tool's own, and the
// feedback file.
//
// Input validators exit 42 for a valid test and 43 for an invalid one;
// output validators (checkers and interactive judges) exit 42 to accept and
// 43 to reject, with any other status a judge error. An output validator is
// started as
//     NAME input_file answer_file feedback_dir [arguments...] < contestant_output
// and leaves its one-line message in feedback_dir/judgemessage.txt.
//
// Header-only, so that a package folder needs nothing but this file. Reading
// is O(size) time and memory. Tested through the tools that use it:
// tests/validators_test.cpp, tests/region_check_test.cpp,
// tests/circle_judge_test.cpp.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace protocol {

inline constexpr int accepted = 42;
inline constexpr int rejected = 43;

// The bytes of `file` up to its end, or nothing on a read error (a folder,
// an I/O error; errno tells which). Unlike iostreams, which throw from a
// failed read of a folder, this never throws but for memory.
inline std::optional<std::string> read_all(std::FILE* file) {
  // Read in place, in chunks that double, from the file's size at once when
  // it is a regular file: a large fread goes straight into the text, not
  // through the stream's buffer and a second copy.
  std::size_t chunk = std::size_t{1} << 16;
  struct stat s {};
  if (fstat(fileno(file), &s) == 0 && S_ISREG(s.st_mode) && s.st_size > 0) {
    chunk = static_cast<std::size_t>(s.st_size) + 1;
  }
  std::string text;
  for (;;) {
    const std::size_t size = text.size();
    text.resize(size + chunk);
    const std::size_t got = std::fread(text.data() + size, 1, chunk, file);
    text.resize(size + got);
    if (got < chunk) break;
    chunk = text.size();
  }
  if (std::ferror(file)) return std::nullopt;
  return text;
}

// The bytes of the file at `path`, or nothing when it cannot be opened or read.
inline std::optional<std::string> read_file(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::optional<std::string> text = read_all(file);
  const int error = errno;
  std::fclose(file);
  errno = error;
  return text;
}

// What went wrong in the last failed call, for a message: "Is a directory".
inline std::string last_error() { return std::strerror(errno); }

// True when `path` names an existing folder: the package's command line has
// its feedback folder third, where the tools' own command lines have a file.
inline bool is_directory(const char* path) {
  struct stat s {};
  return stat(path, &s) == 0 && S_ISDIR(s.st_mode);
}

// Writes `line` and '\n' to feedback_dir/judgemessage.txt; false when it
// cannot.
inline bool write_judge_message(const std::string& feedback_dir, const std::string& line) {
  std::FILE* file = std::fopen((feedback_dir + "/judgemessage.txt").c_str(), "w");
  if (file == nullptr) return false;
  const bool written = std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
  return std::fclose(file) == 0 && written;
}

}  // namespace protocol
