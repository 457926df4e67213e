// Running a tool or program of the problem set on one fuzz input, in the
// fuzzer's own process or as a child, and the rules that make an outcome a
// finding.
//
// In process: a target links the tool's own object with its main renamed
// (in_process_tool in fuzz/CMakeLists.txt); every tool ends by returning
// from main. run_in_process gives the entry the input as standard input
// (std::cin and C's stdin) and collects what it writes to std::cout,
// std::cerr, stdout and stderr. The state a run leaves is the streams'
// buffers, which each run replaces, so runs do not see each other.
//
// As a child: run_child starts a built program with the input on its
// standard input under a wall-clock limit, through the process layer
// (tools/process/process.h), whose spawner starts when the target does,
// before the fuzzer grows, so a child's peak is its own; it reports how the
// child ended, its standard error and its peak memory (for programs whose
// globals or big stack make in-process runs unnatural).
//
// A finding ends the fuzzer's process through abort(), after one line
// "finding: ..." on the real standard error, so libFuzzer keeps the input
// as crash-<hash>. Time and memory: what the run itself costs, plus one copy
// of the input and of each output.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct outcome {
  int status = 0;       // exit status; -1 when ended by a signal (child only)
  int signal = 0;       // the signal that ended a child, or 0
  std::string out;      // standard output
  std::string err;      // standard error
  long peak_kib = 0;    // peak resident memory of a child, KiB
  double wall_seconds = 0;
};

// Runs entry() with `input` on standard input; its exit status is what it
// returns. An exception leaving the entry is a finding (the program would
// end in std::terminate).
outcome run_in_process(const char* tool, const std::function<int()>& entry,
                       std::string_view input);

// The same for a tool's renamed main: entry(argc, argv) with argv[0] = `tool`
// and `args` after it.
outcome run_in_process(const char* tool, const std::function<int(int, char**)>& entry,
                       std::vector<std::string> args, std::string_view input);

// Runs the program at `path` with `args` and `input` on standard input,
// killing it after `wall_limit` seconds (a finding).
outcome run_child(const std::string& path, const std::vector<std::string>& args,
                  std::string_view input, double wall_limit);

// The path of a program built beside the fuzz targets (FUZZ_BIN_DIR).
std::string built(const std::string& name);

// Reports a finding and aborts.
[[noreturn]] void finding(const char* tool, const std::string& what, const outcome& o);

// The rule every program and tool keeps: exit 0 with nothing on standard
// error, or a non-zero status in `allowed` with exactly one line there
// (non-empty, ending in the one line feed); a child must not end by a signal.
void expect_orderly(const char* tool, const outcome& o, std::vector<int> allowed = {1});

// The rule of checkers and judges, which state every verdict: a status in
// `allowed` and exactly one line on standard error, whatever the status.
void expect_one_line(const char* tool, const outcome& o, const std::vector<int>& allowed);

// A child's cost on an input whose declared sizes are small: at most
// `max_seconds` of wall time and `max_mib` of peak memory.
void expect_cheap(const char* tool, const outcome& o, double max_seconds = 5, long max_mib = 300);

// The first whitespace-separated token of `input` as a number, if it is
// one: the declared size of most formats (from 2^58 on, digits beyond are dropped).
long long first_number(std::string_view input);

}  // namespace fuzz
