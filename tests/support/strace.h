// A program's system calls as strace records them, for the tests that hold
// a program to the reads and writes it makes: whether strace is here, the
// command line that traces a program, and the recorded calls of one kind.
// The tests that use it skip when strace is missing.
#pragma once

#include <string>
#include <vector>

// True when strace can be run.
bool have_strace();

// The words after /usr/bin/strace that run `program` (a path) with the
// calls `calls` ("write", "read,write") recorded in `trace`, signals left
// out; the program's own arguments follow. The leak checker of a sanitized
// build cannot run under a tracer, so it is switched off for the program.
std::vector<std::string> strace_args(const std::string& trace, const std::string& calls,
                                     const std::string& program);

// The lines of `trace` that begin with `call`, e.g. "write(1, ": the calls
// of one kind on one file descriptor, in order.
std::vector<std::string> traced_calls(const std::string& trace, const std::string& call);
