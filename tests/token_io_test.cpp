// common/token_io.h: its readers against the streams' formatted extraction
// on a table of byte sequences (values, state, bytes left), with the
// libstdc++ results that matter spelt out; and every program that reads
// through it against its plain form (bench/plain_*, plain_queue_rows,
// bitonic_count_plain) under strace: the same read calls on standard input
// (count, sizes, results) from a file and from a pipe fed in fixed chunks,
// and for the programs with the default stream set-up the same write calls
// on standard output, in the same order among the reads.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <ext/stdio_sync_filebuf.h>
#include <gtest/gtest.h>

#include "../common/token_io.h"
#include "process.h"
#include "support/process.h"
#include "support/strace.h"

namespace {

// One read of `kind` (0 int, 1 long long, 2 string) through `reader`, as
// text: the result, the value and the state bits.
template <class Reader>
std::string one_read(int kind, std::istream& in, Reader reader) {
  std::string value;
  bool ok;
  if (kind == 0) {
    int x = -7;
    ok = reader(x);
    value = std::to_string(x);
  } else if (kind == 1) {
    long long x = -7;
    ok = reader(x);
    value = std::to_string(x);
  } else {
    std::string x = "untouched";
    ok = reader(x);
    value = x;
  }
  return value + (ok ? " ok" : " failed") + " state " + std::to_string(in.rdstate());
}

struct reads {
  std::vector<std::string> results;
  std::string left;  // the bytes no read took
};

reads through_streambuf(const std::string& text, const std::string& kinds, bool ours) {
  std::istringstream in(text);
  reads r;
  for (char k : kinds) {
    r.results.push_back(one_read(k - '0', in, [&](auto& x) {
      return ours ? token_io::read(in, x) : static_cast<bool>(in >> x);
    }));
  }
  in.clear();
  r.left.assign(std::istreambuf_iterator<char>(in.rdbuf()), {});
  return r;
}

std::FILE* c_input(const std::string& text) {
  return text.empty() ? std::fopen("/dev/null", "r")
                      : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

// Ours: read_stdin with a C stream in stdin's place. Theirs: an istream on
// the synchronised buffer std::cin uses, over another C stream.
reads through_c_stream(const std::string& text, const std::string& kinds, bool ours) {
  std::FILE* f = c_input(text);
  reads r;
  if (ours) {
    std::FILE* const real = stdin;
    stdin = f;
    std::cin.clear();
    for (char k : kinds) {
      r.results.push_back(one_read(k - '0', std::cin, [](auto& x) { return token_io::read_stdin(x); }));
    }
    stdin = real;
    std::cin.clear();
  } else {
    __gnu_cxx::stdio_sync_filebuf<char> sync(f);
    std::istream in(&sync);
    for (char k : kinds) {
      r.results.push_back(one_read(k - '0', in, [&](auto& x) { return static_cast<bool>(in >> x); }));
    }
  }
  for (int c; (c = std::fgetc(f)) != EOF;) r.left += static_cast<char>(c);
  std::fclose(f);
  return r;
}

TEST(TokenIo, ReadsAsTheStreamsDo) {
  struct Case {
    std::string text, kinds;
    std::vector<std::string> expected;  // the first reads' results
    std::string left;
  };
  const std::string fail = " failed state 4", eof = " ok state 2", fail_eof = " failed state 6";
  const std::vector<Case> cases = {
      {"", "0", {"-7" + fail_eof}, ""},
      {" \t\n\v\f\r", "2", {"untouched" + fail_eof}, ""},
      {"+", "0", {"0" + fail_eof}, ""},
      {"-", "1", {"0" + fail_eof}, ""},
      {"+-1", "00", {"0" + fail, "-7" + fail}, "-1"},
      {"- 5", "0", {"0" + fail}, " 5"},
      {"0x10", "02", {"0 ok state 0", "x10" + eof}, ""},
      {"1e5", "0", {"1 ok state 0"}, "e5"},
      {"1.5", "0", {"1 ok state 0"}, ".5"},
      {"  -0", "0", {"0" + eof}, ""},
      {"00000000000000000000000000042 ", "0", {"42 ok state 0"}, " "},
      {"12abc", "02", {"12 ok state 0", "abc" + eof}, ""},
      {"2147483647 2147483648", "00", {"2147483647 ok state 0", "2147483647" + fail_eof}, ""},
      {"-2147483648 -2147483649 ", "00", {"-2147483648 ok state 0", "-2147483648" + fail}, " "},
      {"9223372036854775807 9223372036854775808", "11",
       {"9223372036854775807 ok state 0", "9223372036854775807" + fail_eof}, ""},
      {"-9223372036854775808 -9223372036854775809", "11",
       {"-9223372036854775808 ok state 0", "-9223372036854775808" + fail_eof}, ""},
      {"12345678901234567890123x", "1", {"9223372036854775807" + fail}, "x"},
      {"99999999999999999999 1", "00", {"2147483647" + fail, "-7" + fail}, " 1"},
      {"abc 5", "00", {"0" + fail, "-7" + fail}, "abc 5"},
      {"push 7\npop", "202", {"push ok state 0", "7 ok state 0", "pop" + eof}, ""},
      {"\xff\x80\x01 9", "20", {"\xff\x80\x01 ok state 0", "9" + eof}, ""},
      {std::string("a\0b 1", 5), "20", {std::string("a\0b", 3) + " ok state 0", "1" + eof}, ""},
      {"5", "00", {"5" + eof, "-7" + fail_eof}, ""},
  };
  for (const Case& c : cases) {
    const reads theirs = through_streambuf(c.text, c.kinds, false);
    // The table states libstdc++'s results, so a change of library shows.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(theirs.results[i], c.expected[i]) << c.text;
    }
    EXPECT_EQ(theirs.left, c.left) << c.text;
    const reads ours = through_streambuf(c.text, c.kinds, true);
    EXPECT_EQ(ours.results, theirs.results) << c.text;
    EXPECT_EQ(ours.left, theirs.left) << c.text;
    const reads c_theirs = through_c_stream(c.text, c.kinds, false);
    const reads c_ours = through_c_stream(c.text, c.kinds, true);
    EXPECT_EQ(c_theirs.results, theirs.results) << c.text;
    EXPECT_EQ(c_ours.results, c_theirs.results) << c.text;
    EXPECT_EQ(c_ours.left, c_theirs.left) << c.text;
  }
}

// --- System calls under strace -------------------------------------------

// The reads of standard input and writes of standard output in a trace, in
// order, as "read 4096 = 12" / "write 2 = 2".
std::vector<std::string> io_calls(const std::string& trace) {
  std::ifstream in(trace);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    const bool read = line.rfind("read(0, ", 0) == 0;
    if (!read && line.rfind("write(1, ", 0) != 0) continue;
    // "... , SIZE) = RESULT": the last argument and the result.
    const std::size_t close = line.rfind(") = ");
    const std::size_t comma = line.rfind(", ", close);
    if (close == std::string::npos || comma == std::string::npos) continue;
    std::string result = line.substr(close + 4);
    result = result.substr(0, result.find(' '));
    calls.push_back((read ? "read " : "write ") + line.substr(comma + 2, close - comma - 2) +
                    " = " + result);
  }
  return calls;
}

// Starts strace on `program` with `args`, standard input from `in_fd` and
// standard output to `out_path`, through the tools' spawner.
proc::child start_traced(const std::string& trace, const std::string& program,
                         const std::vector<std::string>& args, int in_fd, const std::string& out_path) {
  proc::command cmd = {"/usr/bin/strace", strace_args(trace, "read,write", program_path(program))};
  cmd.args.insert(cmd.args.end(), args.begin(), args.end());
  const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out_fd < 0) proc::fail("open " + out_path, errno);
  proc::child c = proc::spawn(cmd, {.in = in_fd, .out = out_fd, .err_path = "/dev/null"});
  close(out_fd);
  return c;
}

// True once `c` has exited (it is not reaped yet).
bool has_exited(const proc::child& c) {
  pollfd f = {c.pidfd, POLLIN, 0};
  return poll(&f, 1, 0) == 1;
}

struct traced {
  std::vector<std::string> calls;
  std::string out;
};

// Runs `program` under strace with `input` on standard input: from a file
// when chunk is 0, else through a pipe written `chunk` bytes at a time, each
// chunk only once the pipe is empty again (the program has taken all of the
// one before and reads, or has stopped reading). So each read returns what
// the program's buffer asks for of one chunk, whatever the timing.
traced run_traced(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input, std::size_t chunk) {
  // Test cases run in parallel processes: each gets files of its own.
  static const proc::temp_dir scratch("token_io_test");
  const std::string trace = scratch.path / "trace.txt", out = scratch.path / "out.txt",
                    in_path = scratch.path / "in.txt";
  proc::process_end end;
  if (chunk == 0) {
    proc::write_file(in_path, input);
    int fd = open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) proc::fail("open " + in_path, errno);
    proc::child c = start_traced(trace, program, args, fd, out);
    proc::close_fd(fd);
    proc::reap(c, end);
  } else {
    proc::fd_pair p = proc::make_pipe();
    proc::child c = start_traced(trace, program, args, p.read, out);
    proc::close_fd(p.read);
    signal(SIGPIPE, SIG_IGN);
    bool running = true;
    for (std::size_t at = 0; running && at < input.size(); at += chunk) {
      const std::string piece = input.substr(at, chunk);
      if (write(p.write, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
      for (int pending = 1; running;) {
        ioctl(p.write, FIONREAD, &pending);
        if (pending == 0) break;
        running = !has_exited(c);
        usleep(200);
      }
    }
    proc::close_fd(p.write);
    proc::reap(c, end);
  }
  EXPECT_EQ(end.signal, 0) << program;
  return {io_calls(trace), proc::slurp(out)};
}

// Whitespace of every kind, runs of it, and no line break at the end: the
// tokens of `text` spread over more buffers, with boundaries everywhere.
std::string spread(const std::string& text, unsigned seed) {
  std::mt19937 gen(seed);
  static const char spaces[] = " \t\n\v\f\r";
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      const int run = 1 + static_cast<int>(gen() % 9);
      for (int i = 0; i < run; ++i) out += spaces[gen() % 6];
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct program_case {
  std::string program, plain;
  std::vector<std::string> args;
  std::string input;
  bool writes;  // default set-up: compare the writes too
};

std::string generated(const std::string& gen, const std::vector<std::string>& args) {
  const run_result r = run_program(program_path(gen), args);
  EXPECT_EQ(r.exit_code, 0) << gen << " " << r.err;
  return r.out;
}

std::vector<program_case> program_cases() {
  const std::string chain = generated("pathtree_maker", {"-n", "3000", "calls"});
  const std::string sequence = generated("sequence_gen", {"-n", "3000", "-shape", "extreme", "1"});
  const std::string tree = generated("tree_gen", {"-n", "5000", "-shape", "random", "-colours", "3", "1"});
  const std::string script = generated("script_gen", {"-n", "4000", "-initial", "50", "-shape", "mixed", "1"});
  // Few values, far apart: a run of whitespace longer than a buffer.
  std::string small = "14";
  for (int i = 0; i < 14; ++i) small += std::string(3000, ' ') + std::to_string((i * 37) % 11 - 3);
  return {
      {"root_report", "plain_root_report", {}, chain, true},
      {"root_report", "plain_root_report", {}, spread(chain, 1), true},
      {"mex_scan", "plain_mex_scan", {}, sequence, true},
      {"mex_scan", "plain_mex_scan", {}, spread(sequence, 2), true},
      {"queue_rows", "plain_queue_rows", {}, script, true},
      {"queue_rows", "plain_queue_rows", {}, spread(script, 3), true},
      {"pathtree_maker", "plain_pathtree_maker", {"-n", "20000", "w"}, "", true},
      {"region_split", "plain_region_split", {}, tree, false},
      {"region_split", "plain_region_split", {}, spread(tree, 4), false},
      {"bitonic_count", "bitonic_count_plain", {}, spread(sequence, 5), false},
      {"bitonic_enum", "plain_bitonic_enum", {}, small, false},
  };
}

// Only the reads, for the programs whose writes are their own matter.
std::vector<std::string> reads_only(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    if (c.rfind("read", 0) == 0) out.push_back(c);
  }
  return out;
}

TEST(TokenIo, SameSystemCallsAsThePlainForms) {
  if (!have_strace()) GTEST_SKIP() << "strace not installed";
  for (const program_case& c : program_cases()) {
    for (std::size_t chunk : {std::size_t{0}, std::size_t{1000}, std::size_t{6000}}) {
      const traced ours = run_traced(c.program, c.args, c.input, chunk);
      const traced plain = run_traced(c.plain, c.args, c.input, chunk);
      const std::string what = c.program + " chunk " + std::to_string(chunk);
      EXPECT_EQ(ours.out, plain.out) << what;
      if (c.writes) {
        EXPECT_EQ(ours.calls, plain.calls) << what;
      } else {
        EXPECT_EQ(reads_only(ours.calls), reads_only(plain.calls)) << what;
      }
      // The comparison means something only where reads cross buffers.
      if (!c.input.empty()) {
        EXPECT_GE(reads_only(ours.calls).size(), 3u) << what;
      }
    }
  }
}

}  // namespace
