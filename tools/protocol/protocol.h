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
// and leaves its one-line message in feedback_dir/judgemessage.txt. A
// checker or judge of ours also has a form of its own (judge_form below).
//
// Header-only, so that a package folder needs nothing but this file. Reading
// is O(size) time and memory. Tested through the tools that use it:
// tests/validators_test.cpp, tasks/region_split/tests/region_check_test.cpp,
// tasks/circle_seek/tests/circle_judge_test.cpp.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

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

// The status of a checker's or judge's own failure in either form, and of a
// validator that cannot read its input.
inline constexpr int failure = 3;

// Which of its two forms a checker or judge was started in, and how it ends
// in it. Its own form has its own command line and statuses: 0 accepts, 3
// (`failure`) is its own failure, any other rejects. The package's form is
// chosen when the third argument is an existing folder, and ends with 42,
// 43 or 3 and the verdict line also in judgemessage.txt.
class judge_form {
 public:
  // Thrown by finish once the verdict is out; the tool's main catches it
  // and returns `status`. A throw rather than std::exit, so that a main run
  // in process (the fuzz targets run it so) still releases what it holds.
  struct end {
    int status;
  };

  // The checker's own form; `failure_prefix` starts its failure lines.
  explicit judge_form(std::string failure_prefix) : failure_prefix_(std::move(failure_prefix)) {}
  // The form that `argv` asks for.
  judge_form(int argc, char* const* argv, std::string failure_prefix)
      : judge_form(std::move(failure_prefix)) {
    if (argc >= 4 && is_directory(argv[3])) feedback_dir_ = argv[3];
  }

  bool package() const { return !feedback_dir_.empty(); }

  // Ends (throws end) with `line` on standard error, then `after` (whole
  // lines, on standard error only), and `status` in this form's terms. In
  // the package's form the line goes to judgemessage.txt first; when it
  // cannot, the end is a failure that says so.
  [[noreturn]] void finish(int status, const std::string& line, const std::string& after = "") const {
    if (package() && !write_judge_message(feedback_dir_, line)) {
      std::fprintf(stderr, "%scannot write %s/judgemessage.txt\n", failure_prefix_.c_str(),
                   feedback_dir_.c_str());
      throw end{failure};
    }
    std::fprintf(stderr, "%s\n%s", line.c_str(), after.c_str());
    if (!package()) throw end{status};
    throw end{status == 0 ? accepted : status == failure ? failure : rejected};
  }

 private:
  std::string failure_prefix_;
  std::string feedback_dir_;  // in the package's form
};

}  // namespace protocol
