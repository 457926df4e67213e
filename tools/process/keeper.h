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

}  // namespace proc::detail
