// The keeper of one run (process.h: "A keeper per child"): forked by the
// spawner, it starts the program, watches it against its limits, keeps its
// standard error, relays its output when counted on a pipe, clears what it
// leaves and reports its end. System calls and static buffers only.
// Tested through tests/process_test.cpp.
#pragma once

#include "messages.h"

namespace proc::detail {

// Runs the request whose path and arguments are in argv_buffer: `in`, `out`
// and `err_file` are the program's streams (standard error is kept in the
// file), `link` the socket to the spawner. Never returns.
[[noreturn]] void keep(const spawn_request& request, int in, int out, int err_file, int link);

// In the forked program, its streams above 2: signals, limits, the
// streams on 0..2, then exec of argv_buffer (in a sandbox with the
// sanitizers' options as the whole environment). Its failure goes to
// `status` as a start_failure. Async-signal-safe calls only.
[[noreturn]] void exec_child(const spawn_request& request, bool limit_file_size, int in, int out,
                             int err, int status);

// The children of the main thread of `pid`, as its /proc lists them
// (programs that fork from other threads escape the count, not the kill at
// the end); how many were stored, at most `room`.
int children_of(pid_t pid, pid_t* pids, int room);

}  // namespace proc::detail
