// The messages between the caller, the spawner and a keeper (process.h),
// and the socket calls that carry them. Internal to the process layer.
//
// Caller to spawner, on the spawner's socket, one per child: a spawn_request,
// then the path and the arguments, each ended by '\0', with the descriptors
// {in, out, err, channel}. Spawner to caller, on the channel: a spawn_reply;
// then, after the caller sends one byte there (reap it), an end_reply.
// Between the spawner and a child's keeper, on a socket pair of their own,
// the same: the keeper sends the spawn_reply, and the end_reply after the
// spawner has passed on the byte.
//
// Everything here is plain data and system calls: the spawner's side may be
// forked from a caller with several threads, whose locks it must not depend on.
// Tested through tests/process_test.cpp.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "process.h"

namespace proc::detail {

constexpr std::size_t max_strings_bytes = 64 * 1024;
constexpr std::size_t max_args = 1024;
constexpr int max_children = 256;  // running at once; more is EAGAIN
constexpr int request_fds = 4;

struct spawn_request {
  pid_t group;
  int ignore_sigpipe;
  rlim_t cpu_soft;         // 0: no CPU limit
  long cpu_limit_ticks;    // 0: none; the keeper stops the program past it
  rlim_t memory_bytes;     // 0: no memory limit
  rlim_t output_bytes;     // 0: no output limit
  rlim_t stack_bytes;      // 0: an unlimited stack
  int count_processes;     // 0: no limit on the processes alive
  int sandbox;             // 0: none; otherwise sandbox.h
  int probe;               // the sandbox only: set it up, then end with status 0 instead of exec
  uid_t outside_uid;       // the sandbox: the ids its user has outside
  gid_t outside_gid;
  std::uint32_t strings;   // the path and the arguments
};

enum start_stage : int { started, fork_failed, exec_failed, pidfd_failed, no_room, sandbox_failed };

// The step of a sandbox's set-up that failed (sandbox_failed), or exec.
enum sandbox_step : int {
  exec_step, namespaces_step, user_step, root_step, library_step, binary_step, device_step,
  proc_step, tmp_step, pivot_step, privileges_step
};
// What the step does, for a message: "make its namespaces", ...
const char* step_text(int step);

// What the program's side sends the keeper on the status pipe when it
// cannot start; end of file there means it has.
struct start_failure {
  int step;   // sandbox_step
  int error;  // errno
};

struct spawn_reply {
  int stage;
  int error;  // errno of the failed stage
  pid_t pid;
  int step;   // sandbox_failed: the sandbox_step
};

struct end_reply {
  int status;
  rusage usage;
  stop_reason stopped;
};

// The request being served: its bytes, and the path and arguments in them
// as exec takes them. The spawner fills them; the keeper it forks reads them.
extern char argv_storage[sizeof(spawn_request) + max_strings_bytes];
extern char* argv_buffer[max_args + 2];

int open_pidfd(pid_t pid);
// Sends `size` bytes as one message, with `fds` (at most request_fds, may be
// none); errno or 0.
int send_message(int socket, const void* data, std::size_t size, const int* fds, int n_fds);
// Receives one message of exactly `size` bytes; false on anything else
// (the other side closed, an error, a message of another size).
bool receive_exactly(int socket, void* data, std::size_t size);

}  // namespace proc::detail
