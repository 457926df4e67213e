// Test runs of built programs; see process.h. Standard input and output are
// pipes served together by one poll, so neither fills up unread.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <gtest/gtest.h>

#include "process/process.h"

std::string program_path(const std::string& name) { return std::string(BIN_DIR) + "/" + name; }

const std::string& sandbox_refusal() {
  static const std::string why = proc::sandbox_refusal();
  return why;
}

namespace {

// A sanitizer report ends a child with a status that no test expects, so it
// cannot pass for an expected error exit. Set before main and before the
// spawner starts, so that every child inherits it; a value set by the
// caller stays. The spawner starts here too, while this process is small,
// so that no child is charged the size a test grows to (tools/process).
// A child that stops reading its input must not kill this process with
// SIGPIPE; children start with the default action all the same.
const bool spawner_ready = [] {
  setenv("ASAN_OPTIONS", "exitcode=97", 0);
  setenv("UBSAN_OPTIONS", "exitcode=98:print_stacktrace=1", 0);
  signal(SIGPIPE, SIG_IGN);
  proc::start_spawner();
  return true;
}();

}  // namespace

run_result run_program(const std::string& path, const std::vector<std::string>& args,
                       const run_options& options) {
  const proc::temp_dir dir("run_program");
  proc::fd_pair in = proc::make_pipe(), out = proc::make_pipe();
  proc::child c;
  try {
    c = proc::spawn({path, args}, {.in = in.read, .out = out.write,
                                   .err_path = (dir.path / "err").string(),
                                   .memory_limit_mib = options.memory_limit_mib,
                                   .stack_limit_mib = options.stack_limit_mib,
                                   .count_processes = false});
  } catch (...) {
    for (int* fd : {&in.read, &in.write, &out.read, &out.write}) proc::close_fd(*fd);
    throw;
  }
  proc::close_fd(in.read);
  proc::close_fd(out.write);
  if (options.input.empty()) proc::close_fd(in.write);
  if (in.write >= 0) fcntl(in.write, F_SETFL, O_NONBLOCK);

  run_result result;
  std::size_t written = 0;
  char buffer[65536];
  while (out.read >= 0) {
    pollfd fds[2] = {{out.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      proc::close_fd(in.write);
      proc::close_fd(out.read);
      proc::process_end ignored;
      proc::kill_and_reap(c, ignored);
      proc::fail("poll", e);
    }
    if (fds[0].revents != 0) {
      const ssize_t got = read(out.read, buffer, sizeof buffer);
      if (got > 0) {
        result.out.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        proc::close_fd(out.read);
      }
    }
    if (in.write >= 0 && fds[1].revents != 0) {
      const ssize_t put =
          write(in.write, options.input.data() + written, options.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size()) {
        proc::close_fd(in.write);
      }
    }
  }
  proc::close_fd(in.write);
  proc::process_end end;
  proc::reap(c, end);
  result.err = proc::slurp(dir.path / "err");
  result.exit_code = end.exit_code;
  result.signal = end.signal;
  result.peak_kib = end.peak_kib;
  if (result.err.find("Sanitizer") != std::string::npos ||
      result.err.find("runtime error:") != std::string::npos) {
    ADD_FAILURE() << path << " reported:\n" << result.err;
  }
  return result;
}
