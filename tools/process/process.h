// Child processes for the setter's tools: start a program with its standard
// streams on given descriptors, wait for it under limits, and read the
// operating system's account of how it ended (status, CPU time, peak memory).
// The interaction runner and the problem-set runner are built on it.
//
// Forking copies the caller's resident pages into the child's account, so a
// child's peak memory is never below the caller's own resident size at the
// moment of the fork; callers that report peaks keep themselves small then.
//
// Cost: one fork/exec per child; waiting is a poll on a pidfd, no busy loop.
// Tested through tests/circle_interact_test.cpp and tests/runner_test.cpp.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

struct command {
  std::string path;
  std::vector<std::string> args;  // argv[1..]; argv[0] is `path`
};

struct process_end {
  int exit_code = -1;      // valid when signal == 0
  int signal = 0;          // the signal that ended it (SIGKILL after a timeout), or 0
  double cpu_seconds = 0;  // user + system
  long peak_kib = 0;       // peak resident memory, KiB
  std::string err;         // everything it wrote to standard error
};

// Throws std::runtime_error with "what: <errno text>".
[[noreturn]] void fail(const std::string& what, int error);

struct fd_pair {
  int read = -1, write = -1;
};
fd_pair make_pipe();  // both ends close-on-exec
void close_fd(int& fd);

// A started child: its pid and a pidfd that becomes readable when it exits.
struct child {
  pid_t pid = -1;
  int pidfd = -1;
  bool reaped = false;
};

struct spawn_options {
  int in = -1, out = -1;          // become the child's standard input and output
  std::string err_path;           // its standard error goes to this file
  bool ignore_sigpipe = false;    // otherwise SIGPIPE has its default action
  pid_t group = 0;                // process group to join; 0: a new one it leads
  double cpu_limit_seconds = 0;   // > 0: SIGXCPU (then SIGKILL) past this CPU time
};

// Forks and execs `cmd`. Exec errors come back through a close-on-exec pipe,
// so a failed start is an exception, not a child that exits 127. Safe to call
// from several threads at once.
child spawn(const command& cmd, const spawn_options& options);
// Waits for `c` (it must not be reaped yet) and fills `end` but for `err`.
void reap(child& c, process_end& end);
// SIGKILL, then reap; nothing when `c` never started or is reaped already.
void kill_and_reap(child& c, process_end& end);

// A whole file, read or written in binary; write_file throws
// std::runtime_error when the text cannot be written.
std::string slurp(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

// A fresh temporary directory, removed with everything in it.
struct temp_dir {
  std::filesystem::path path;
  explicit temp_dir(const std::string& prefix);
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
};

// One program with standard input from the file `input` and standard output
// to the file `output`, its standard error kept in `end.err`. It may use
// `cpu_limit_seconds` of CPU (the kernel stops it a little past that) and
// `wall_limit_seconds` of real time, after which it is killed.
struct limited_run {
  process_end end;
  bool wall_killed = false;
  double wall_seconds = 0;
};
limited_run run_limited(const command& cmd, const std::filesystem::path& input,
                        const std::filesystem::path& output, double cpu_limit_seconds,
                        double wall_limit_seconds);
