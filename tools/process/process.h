// Child processes for the setter's tools: start a program with its standard
// streams on given descriptors, wait for it under limits, and read the
// operating system's account of how it ended (status, CPU time, peak memory).
// The interaction runner and the problem-set runner are built on it.
//
// Why a spawner: the peak resident size that wait4 reports for a child
// (ru_maxrss) is never below the size of the process it was forked from.
// A fork copies the parent's page tables, so the child starts with the
// parent's resident size, and exec then records the old memory's high-water
// mark in the child's peak; after vfork or posix_spawn the old memory is the
// parent's own, so the child is charged the parent's all-time peak even after
// it has freed everything. A runner that holds tests and answers in memory
// would see its own size in every program's peak. So no program is ever
// forked from the caller: the first spawn (or start_spawner) forks a small
// spawner process, and the spawner forks every child, waits for it with
// wait4 and sends back its status and rusage. A child's peak then starts
// at the spawner's size, the caller's size when the spawner started, a few
// MiB when that is early: the first spawn must come before the caller grows
// (call start_spawner first thing in main to be sure).
//
// How they talk: a Unix seqpacket socket. Each spawn sends one message (the
// options, path and arguments, and the descriptors for standard input,
// output and error with SCM_RIGHTS) plus a fresh socket pair's end that
// becomes that child's private channel: the spawner answers there with the
// pid or the start error, and later, when the caller asks, with the child's
// end. A child stays unreaped until the caller asks, so its pid and process
// group cannot be reused while the caller may still signal them. Every
// descriptor the spawner holds is close-on-exec and it drops all the
// caller's other descriptors when it starts, so a program inherits nothing
// but its three standard streams. The spawner ignores the terminal's and
// SIGTERM's signals; when the caller's end of the socket closes (the caller
// exited or was killed), it kills the children still running (their whole
// group when they lead one) and exits.
//
// Programs start with every signal at its default action (SIGPIPE ignored
// on request), an empty signal mask, no core dumps, in the working directory
// and environment the caller had when the spawner started.
//
// Cost: one fork/exec per child in the spawner, a few socket messages; the
// spawner serves one request at a time but never blocks on a running child.
// Waiting is a poll on a pidfd, no busy loop. Tested by tests/process_test.cpp,
// and through tests/circle_interact_test.cpp and tests/runner_test.cpp.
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
  int channel = -1;  // the socket to the spawner that started it
};

struct spawn_options {
  int in = -1, out = -1;          // become the child's standard input and output (both needed)
  std::string err_path;           // its standard error goes to this file, created or emptied
  bool ignore_sigpipe = false;    // otherwise SIGPIPE has its default action
  pid_t group = 0;                // process group to join; 0: a new one it leads
  double cpu_limit_seconds = 0;   // > 0: SIGXCPU (then SIGKILL) past this CPU time
};

// Starts the spawner unless it runs already; spawn calls it too. Throws
// std::runtime_error when it cannot. Safe to call from several threads.
void start_spawner();

// Has the spawner fork and exec `cmd`. Exec errors come back through a
// close-on-exec pipe, so a failed start is an exception ("cannot run PATH:
// ..."), not a child that exits 127. The path and arguments together may hold
// at most 64 KiB and 1024 arguments. Safe to call from several threads at once.
child spawn(const command& cmd, const spawn_options& options);
// Waits for `c` (it must not be reaped yet) and fills `end` but for `err`.
// Throws std::runtime_error only when the spawner has gone.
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
