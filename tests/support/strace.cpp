// See strace.h.
#include "support/strace.h"

#include <cstdlib>
#include <fstream>

// The shell's exit status is the answer: `command -v` succeeds only when it finds strace.
bool have_strace() { return std::system("command -v strace >/dev/null 2>&1") == 0; }

std::vector<std::string> strace_args(const std::string& trace, const std::string& calls,
                                     const std::string& program) {
  // `-E` replaces the program's whole ASAN_OPTIONS, so an inherited exitcode=97 does not reach it.
  return {"-e", "trace=" + calls, "-e", "signal=none", "-o", trace, "-E", "ASAN_OPTIONS=detect_leaks=0",
          program};
}

std::vector<std::string> traced_calls(const std::string& trace, const std::string& call) {
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Searching back from position 0 can match only there, making this a prefix test.
    if (line.rfind(call, 0) == 0) lines.push_back(line);
  }
  return lines;
}
