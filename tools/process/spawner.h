// The spawner (process.h: "Why a spawner", "How they talk"): one process,
// forked from the caller early, that starts every child through a keeper
// (keeper.h) and passes back its pid and, when asked, its end. System
// calls and static buffers only. Tested through tests/process_test.cpp.
#pragma once

namespace proc::detail {

// Becomes the spawner in a freshly forked process, serving requests on
// `socket` until the caller's end closes. Never returns.
[[noreturn]] void become_spawner(int socket);

}  // namespace proc::detail
