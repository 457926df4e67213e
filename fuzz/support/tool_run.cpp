// Running a tool on one fuzz input; see tool_run.h.
#include "tool_run.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "process.h"

namespace fuzz {

namespace {

// The exit statuses of a child's sanitizer reports, which no program uses.
constexpr int kAsanExit = 97, kUbsanExit = 98;

// A C stream reading `input`: fmemopen refuses an empty buffer on some
// C libraries, so the empty input is /dev/null.
FILE* c_input(std::string_view input) {
  if (input.empty()) return std::fopen("/dev/null", "r");
  return fmemopen(const_cast<char*>(input.data()), input.size(), "r");
}

std::string take(FILE* f, char*& buffer, std::size_t& size) {
  std::fclose(f);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace

// The children's spawner starts here, before the fuzzer has grown (a child's
// peak starts at the spawner's size, see process.h), with the environment
// that gives a child's sanitizer reports their exit statuses (this process
// read its own sanitizer options when it started).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ASAN_OPTIONS", ("exitcode=" + std::to_string(kAsanExit)).c_str(), 1);
  setenv("UBSAN_OPTIONS", ("print_stacktrace=1:exitcode=" + std::to_string(kUbsanExit)).c_str(), 1);
  proc::start_spawner();
  return 0;
}

outcome run_in_process(const char* tool, const std::function<int()>& entry,
                       std::string_view input) {
  // Once, before any entry: unsynchronised streams, so an entry's own call
  // changes nothing and the buffers swapped in below stay in place.
  static const bool unsynced = (std::ios::sync_with_stdio(false), true);
  (void)unsynced;
  std::istringstream in{std::string(input)};
  std::ostringstream out, err;
  std::streambuf* saved_in = std::cin.rdbuf(in.rdbuf());
  std::streambuf* saved_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* saved_err = std::cerr.rdbuf(err.rdbuf());
  std::cin.clear();
  std::cout.clear();
  std::cerr.clear();
  char *c_out_buffer = nullptr, *c_err_buffer = nullptr;
  std::size_t c_out_size = 0, c_err_size = 0;
  FILE* const real[3] = {stdin, stdout, stderr};
  stdin = c_input(input);
  stdout = open_memstream(&c_out_buffer, &c_out_size);
  stderr = open_memstream(&c_err_buffer, &c_err_size);
  if (stdin == nullptr || stdout == nullptr || stderr == nullptr) std::abort();

  outcome o;
  std::string escaped;
  try {
    o.status = entry();
  } catch (const std::exception& e) {
    escaped = std::string("an exception escaped: ") + e.what();
  } catch (...) {
    escaped = "an exception of unknown type escaped";
  }
  std::cout.flush();
  std::cerr.flush();
  std::fclose(stdin);
  const std::string c_out = take(stdout, c_out_buffer, c_out_size);
  const std::string c_err = take(stderr, c_err_buffer, c_err_size);
  stdin = real[0];
  stdout = real[1];
  stderr = real[2];
  std::cin.rdbuf(saved_in);
  std::cout.rdbuf(saved_out);
  std::cerr.rdbuf(saved_err);
  o.out = out.str() + c_out;
  o.err = err.str() + c_err;
  if (!escaped.empty()) finding(tool, escaped, o);
  return o;
}

std::string built(const std::string& name) { return std::string(FUZZ_BIN_DIR) + "/" + name; }

outcome run_in_process(const char* tool, const std::function<int(int, char**)>& entry,
                       std::vector<std::string> args, std::string_view input) {
  args.insert(args.begin(), tool);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  return run_in_process(tool, [&] { return entry(argc, argv.data()); }, input);
}

outcome run_child(const std::string& path, const std::vector<std::string>& args,
                  std::string_view input, double wall_limit) {
  // Through files, so the child never waits on us; one pair per fuzzer
  // process, rewritten per input.
  static const proc::temp_dir files("fuzz-child");
  const std::filesystem::path in = files.path / "input", out = files.path / "output";
  proc::write_file(in, std::string(input));
  const proc::limited_run run = proc::run_limited({path, args}, in, out, 0, wall_limit);
  outcome o;
  o.out = proc::slurp(out);
  o.err = run.end.err;
  o.wall_seconds = run.wall_seconds;
  o.peak_kib = run.end.peak_kib;
  if (run.end.signal != 0) {
    o.status = -1;
    o.signal = run.end.signal;
  } else {
    o.status = run.end.exit_code;
  }
  if (run.wall_killed) finding(path.c_str(), "killed after " + std::to_string(wall_limit) + " s of wall time", o);
  return o;
}

void finding(const char* tool, const std::string& what, const outcome& o) {
  std::fprintf(stderr, "finding: %s: %s (exit status %d, signal %d)\n--- standard error:\n%s---\n",
               tool, what.c_str(), o.status, o.signal, o.err.substr(0, 2000).c_str());
  std::abort();
}

namespace {

// In process, a sanitizer report ends the fuzzer itself; a child's ends it
// with kAsanExit or kUbsanExit (see LLVMFuzzerInitialize), or LeakSanitizer's 23.
void expect_no_signal_or_report(const char* tool, const outcome& o) {
  if (o.signal != 0) finding(tool, "ended by signal " + std::to_string(o.signal), o);
  if (o.status == kAsanExit || o.status == kUbsanExit || o.status == 23) {
    finding(tool, "a sanitizer report", o);
  }
}

void expect_status_and_line(const char* tool, const outcome& o, const std::vector<int>& allowed) {
  bool listed = false;
  for (int s : allowed) listed = listed || s == o.status;
  if (!listed) finding(tool, "an exit status outside its contract", o);
  if (o.err.size() < 2 || o.err.find('\n') != o.err.size() - 1) {
    finding(tool, "a non-zero exit or a verdict without exactly one line on standard error", o);
  }
}

}  // namespace

void expect_orderly(const char* tool, const outcome& o, std::vector<int> allowed) {
  expect_no_signal_or_report(tool, o);
  if (o.status == 0) {
    if (!o.err.empty()) finding(tool, "exit 0 with something on standard error", o);
    return;
  }
  expect_status_and_line(tool, o, allowed);
}

void expect_one_line(const char* tool, const outcome& o, const std::vector<int>& allowed) {
  expect_no_signal_or_report(tool, o);
  expect_status_and_line(tool, o, allowed);
}

void expect_cheap(const char* tool, const outcome& o, double max_seconds, long max_mib) {
  if (o.wall_seconds > max_seconds) {
    finding(tool, "took " + std::to_string(o.wall_seconds) + " s on a small input", o);
  }
  if (o.peak_kib > max_mib * 1024) {
    finding(tool, "peaked at " + std::to_string(o.peak_kib / 1024) + " MiB on a small input", o);
  }
}

long long first_number(std::string_view input) {
  std::size_t i = 0;
  while (i < input.size() && std::isspace(static_cast<unsigned char>(input[i]))) ++i;
  bool negative = i < input.size() && input[i] == '-';
  if (negative || (i < input.size() && input[i] == '+')) ++i;
  long long value = 0;
  bool any = false;
  for (; i < input.size() && std::isdigit(static_cast<unsigned char>(input[i])); ++i) {
    any = true;
    if (value < (1ll << 58)) value = value * 10 + (input[i] - '0');
  }
  if (!any) return 0;
  return negative ? -value : value;
}

}  // namespace fuzz
