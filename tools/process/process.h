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
// spawner process, and the spawner starts every child (through a keeper,
// below, which waits for it with wait4) and sends back its status and
// rusage. A child's peak then starts at the spawner's size, the caller's
// size when the spawner started, a few MiB when that is early: the first
// spawn must come before the caller grows (call start_spawner first thing in
// main to be sure).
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
// on request), an empty signal mask, no core dumps, an unlimited stack (as
// judges give it: the memory limit bounds it) unless a limit is asked for,
// in the working directory and environment the caller had when the spawner
// started (a sandboxed program: below).
//
// The sandbox: a program under test (spawn_options::sandbox; run_limited
// with run_limits, whose sandbox is on unless turned off) runs in a
// sandbox of its own (sandbox.h): fresh user, PID, network, IPC, UTS and
// mount namespaces, in which it is an unprivileged user with no
// capabilities and no_new_privs, mapped outside to the caller's own id, or,
// for a root caller, to an id that no user or group has; a root holding only
// the system's library folders and its binary (at its absolute path),
// read-only, /dev/null, /dev/zero and /dev/urandom, its own /proc and an
// empty writable /tmp of 16 MiB as its working folder; an empty
// environment but for the sanitizers' *SAN_OPTIONS; a session and process
// group of its own (it joins no `group`). A small init, the namespace's
// first process, forks it and passes its status and resource use on
// exactly as wait4 gives them; the program stays unreaped until the caller
// reaps it, as any child does, so its pid (and group) are the caller's to
// signal. Limits and measurements are the same inside: the keeper watches
// the program's own pid and every process of the namespace; orphans go to
// the init, which kills and reaps them all once the program has ended. A
// sandbox that cannot be made is spawn's exception ("cannot run PATH in a
// sandbox: cannot mount a /proc of its own: ..."); sandbox_refusal tells in
// advance whether the kernel allows one. Trusted programs (validators,
// checkers, judges, tools) run without.
//
// A keeper per child: the spawner does not fork the program itself but a
// keeper, a small process that marks itself a child subreaper
// (PR_SET_CHILD_SUBREAPER) and forks the program. Whatever the program
// starts stays below the keeper: a process whose parent dies is adopted by
// the nearest subreaper above it, so neither a new session, a new group nor
// a dead parent takes it out of the keeper's tree. When the program ends (by
// exit, a limit or a kill) the keeper kills and reaps its own children, the
// orphans, round after round until none is left: their pids are the keeper's
// unreaped children, so no pid can have gone to another process in between.
// (Not the program's group: a process of another run may have joined it, as
// an interactive program joins its judge's.) A keeper
// per run, rather than the spawner as the one subreaper, is what makes an
// orphan known to be this run's when runs go in parallel. The keeper also
// - watches the run every 10 ms while the program lives: the CPU time of the
//   program's process (/proc/PID/stat, whole clock ticks, the same account
//   as wait4's) against the CPU limit, the resident size of each of its
//   processes (/proc/PID/statm, the same measure as the peak that wait4
//   reports) against the memory limit, and the number of its processes
//   alive against max_processes (unless the caller lifts that limit, for a
//   program that starts runs of its own); past any, it kills the program
//   and says why (process_end::stopped). So a time-out costs the limit and at most a
//   look more, not the whole second past it at which RLIMIT_CPU, set as
//   well, would stop it;
// - reads the program's standard error from a pipe and keeps the first
//   err_kept_bytes in the caller's file, discarding the rest, so a flood
//   costs neither disk nor the caller's memory;
// - enforces the output limit: on a regular file by RLIMIT_FSIZE (the
//   program gets SIGXFSZ one byte past the limit; a size past it counts as
//   well, for a program that ignores the signal); on a pipe (an interactive
//   run) by relaying the program's standard output through a pipe of its
//   own and counting the bytes, killing the program past the limit.
//
// Memory is held two ways. The watchdog gives the verdict, by resident
// memory, which is what the program uses: the 256 MiB stack that every
// program of the set reserves (common/big_stack.cpp) is address space that
// costs nothing until touched. An address-space ceiling (RLIMIT_AS) of the
// limit plus memory_ceiling_room_mib protects the machine between two looks
// of the watchdog; it leaves room for that reservation and for what the
// runtime maps and never touches. In the sanitizer build there is no
// ceiling (the sanitizers reserve terabytes of address space): the watchdog
// alone holds the limit. A program whose allocation the ceiling refuses
// dies of it as it would on a judge; memory_refused tells that death apart
// from another crash.
//
// Cost: two forks and an exec per child (three forks in a sandbox, the
// first a clone into six namespaces, and a few dozen mounts, measured by
// bench/sandbox.sh), a few socket messages; the
// spawner serves one request at a time but never blocks on a running child.
// Waiting is a poll on a pidfd; the keeper wakes every 10 ms while its
// program runs, to read a few small /proc files per process of the run.
// Tested by tests/process_test.cpp and tests/sandbox_test.cpp, and through
// tasks/circle_seek/tests/circle_interact_test.cpp and tests/runner_test.cpp.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "files.h"

namespace proc {

struct command {
  std::string path;
  std::vector<std::string> args;  // argv[1..]; argv[0] is `path`
};

// Why the keeper stopped a run before it ended on its own (header comment).
enum class stop_reason { none, time, memory, output, processes };

constexpr int max_processes = 64;              // a run's processes alive at once
constexpr std::size_t err_kept_bytes = 8192;   // of standard error, the first ones
constexpr long memory_ceiling_room_mib = 512;  // address space beyond the memory limit

struct process_end {
  int exit_code = -1;      // valid when signal == 0
  int signal = 0;          // the signal that ended it (SIGKILL after a timeout), or 0
  double cpu_seconds = 0;  // user + system
  long peak_kib = 0;       // peak resident memory, KiB
  stop_reason stopped = stop_reason::none;
  std::string err;         // the first err_kept_bytes it wrote to standard error
};

// A death that a refused allocation explains: the run ended by a signal or
// a non-zero status, and its standard error holds what the C++ runtime
// writes when an allocation fails and nothing catches it ("std::bad_alloc").
// Under the ceiling this is how a program that asked for more memory than
// it may have ends, whether or not the watchdog saw it grow; a C program
// whose malloc returned null and crashed on it cannot be told from another
// crash and stays one.
bool memory_refused(const process_end& end);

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
  double cpu_limit_seconds = 0;   // > 0: CPU time of the program (header comment)
  long memory_limit_mib = 0;      // > 0: resident memory per process (header comment)
  long output_limit_mib = 0;      // > 0: bytes to standard output (header comment)
  long stack_limit_mib = 0;       // > 0: its stack limit, soft and hard; 0: unlimited
  bool count_processes = true;    // false: no max_processes (header comment)
  bool sandbox = false;           // a program under test: a sandbox of its own (header comment); group 0
  bool sandbox_probe = false;     // with sandbox: set it up, then end with status 0 instead of exec
};

// Starts the spawner unless it runs already; spawn calls it too. Throws
// std::runtime_error when it cannot. Safe to call from several threads.
void start_spawner();

// Has the spawner fork and exec `cmd`. Exec errors come back through a
// close-on-exec pipe, so a failed start is an exception ("cannot run PATH:
// ..."), not a child that exits 127. The path and arguments together may hold
// at most 64 KiB and 1024 arguments. Safe to call from several threads at once.
child spawn(const command& cmd, const spawn_options& options);
// Kills every child spawned and not reaped yet, with the group it leads
// (whatever it started goes with it: the keeper and the sandbox's init end
// the rest), and makes every spawn from then on throw std::runtime_error:
// for a caller told to stop (the runner on SIGINT). The waits on those
// children end as on any killed child. Safe to call from any thread but a
// signal handler.
void stop_all_runs();
// True once stop_all_runs has been called.
bool runs_stopped();

// Waits for `c` (it must not be reaped yet) and fills `end` but for `err`.
// Throws std::runtime_error only when the spawner has gone.
void reap(child& c, process_end& end);
// SIGKILL, then reap; nothing when `c` never started or is reaped already.
void kill_and_reap(child& c, process_end& end);

// The limits on space of one run; 0 is none. A run with limits is a
// program under test's, so it gets the sandbox unless told otherwise.
struct run_limits {
  long memory_mib = 0;
  long output_mib = 0;
  bool sandbox = true;  // a sandbox of its own (header comment)
};
// A trusted program's run (a validator, checker, judge or tool): no limits
// on space, no sandbox.
inline constexpr run_limits trusted_run{.sandbox = false};

// One program with standard input from the file `input` and standard output
// to the file `output`, its standard error kept in `end.err`. It may use
// `cpu_limit_seconds` of CPU (stopped within a clock tick past that),
// `wall_limit_seconds` of real time, after which it is killed, and the
// memory and output of `limits` (spawn_options).
struct limited_run {
  process_end end;
  bool wall_killed = false;
  double wall_seconds = 0;
};
limited_run run_limited(const command& cmd, const std::filesystem::path& input,
                        const std::filesystem::path& output, double cpu_limit_seconds,
                        double wall_limit_seconds, const run_limits& limits = trusted_run);

// Empty when this machine can make a program's sandbox; otherwise one line
// that says what the kernel refused ("cannot make its namespaces: ...").
// Costs one sandboxed start.
std::string sandbox_refusal();

}  // namespace proc
