// The sandbox of a program under test (process.h: "The sandbox"): fresh
// user, PID, network, IPC, UTS and mount namespaces, made with the kernel's
// own calls by the keeper (keeper.h), and a small init as the PID
// namespace's first process. System calls and static buffers only.
//
// How a sandboxed run goes:
// - the keeper clones the init into the new namespaces and writes its user
//   and group maps: one id inside (sandbox_id) that is, outside, the
//   caller's own when it is not root, and otherwise an unused id that the
//   client picks (process.cpp), never root;
// - the init builds the root (read-only: the system's library folders and
//   the program's binary at its own path; /dev/null, /dev/zero,
//   /dev/urandom; a /proc of the namespace; a writable /tmp of
//   sandbox_tmp_mib, empty but for the folders down to a binary that lives
//   below /tmp), enters it, and forks the program;
// - the program, in a session of its own, drops to the inside user with no
//   capabilities, no way to gain one (no_new_privs), an empty bounding set,
//   and starts in /tmp with an empty environment but for the sanitizers'
//   options;
// - the init waits for the program without reaping it, so its pid stays
//   the keeper's to watch and the caller's to signal; once it has ended the
//   init kills everything else in the namespace, reaps it and tells the
//   keeper; asked, it reaps the program and sends its status and resource
//   use, exactly as wait4 gave them, then exits.
// The program cannot signal or trace the init (the kernel drops signals
// from inside a PID namespace that its first process does not handle, and
// the init is not dumpable), nor anything outside the namespace.
//
// Cost: a clone into six namespaces and a few dozen mount calls per run
// (bench/sandbox.sh measures it). Tested by tests/sandbox_test.cpp.
#pragma once

#include <sys/types.h>

#include "messages.h"

namespace proc::detail {

constexpr unsigned sandbox_id = 1000;  // the program's user and group inside
constexpr long sandbox_tmp_mib = 16;

struct sandbox {
  pid_t init = -1;
  int control = -1;  // the socket to the init
};

// Clones the init of `request` and maps its user; its copies of `in`,
// `out`, `err` and `status` go to the program, and the set-up's failure, or
// the program's exec failure, comes back on `status` as a start_failure.
// False when the clone or the maps failed (`failure` says which).
bool start_sandbox(const spawn_request& request, bool limit_file_size, int in, int out, int err,
                   int status, sandbox& box, start_failure& failure);
// The program of a started sandbox: the init's first child; -1 if none.
pid_t sandboxed_program(const sandbox& box);
// Waits until the init has cleared the namespace after the program's end.
void await_cleared(const sandbox& box);
// Asks the init for the program's end, then reaps the init. A reply of a
// killed program when the init has gone without one.
void finish_sandbox(sandbox& box, end_reply& reply);

}  // namespace proc::detail
