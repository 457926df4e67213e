// The client of the process layer: what the caller calls (process.h). It
// forks the spawner (spawner.h) and talks to it in the messages of
// messages.h.
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

#include "messages.h"
#include "spawner.h"

namespace proc {

void fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

fd_pair make_pipe() {
  int fds[2];
  // The flag goes on in the same call that makes the pipe, so a fork and exec in another thread
  // cannot slip in between and inherit the ends.
  if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe", errno);
  return {fds[0], fds[1]};
}

// Leaves -1 behind, so a second call on the same variable does nothing instead of closing a number
// that may have been reused.
void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

namespace {

using namespace detail;

// Written only inside call_once; spawn reads it after start_spawner has returned, so it needs no
// lock.
int spawner_socket = -1;
// When fork_spawner throws, call_once leaves the flag unset, and the next spawn tries again.
std::once_flag spawner_started;

void fork_spawner() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) fail("socketpair", errno);
  pid_t pid = fork();
  if (pid == 0) become_spawner(ends[1]);
  // Saved before close, which may overwrite the error of fork.
  int e = errno;
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    fail("fork", e);
  }
  spawner_socket = ends[0];
}

[[noreturn]] void spawner_gone() {
  throw std::runtime_error("the process spawner has gone");
}

struct outside_ids {
  uid_t uid;
  gid_t gid;
};

// Who a sandboxed program is outside its namespace: the caller itself, or,
// when the caller is root, an id that no user and no group has, so that no
// permission check outside passes for it.
outside_ids sandbox_ids() {
  // The user and group lookups run once, under the lock of a static's initialisation, so every
  // sandbox gets the same ids.
  static const outside_ids ids = [] {
    if (geteuid() != 0) return outside_ids{geteuid(), getegid()};
    for (unsigned id = 0x7ffe0000u;; ++id) {
      if (getpwuid(id) == nullptr && getgrgid(id) == nullptr) return outside_ids{id, id};
    }
  }();
  return ids;
}

// The children spawned and not reaped yet, which stop_all_runs kills: an
// unreaped child's pid (and the group it leads) is no other process's.
std::mutex live_lock;
// Guarded by live_lock, like `stopping`. spawn inserts, reap erases.
std::set<pid_t> live;
bool stopping = false;

void kill_run(pid_t pid) {
  // Reaches the group only when the child leads one; for a child that joined another group, the
  // second kill is the one that reaches it.
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

}  // namespace

void stop_all_runs() {
  std::lock_guard<std::mutex> hold(live_lock);
  stopping = true;
  // The lock is held throughout: reap must take it to erase a pid before asking for the reaping,
  // so no pid signalled here has been reaped.
  for (pid_t pid : live) kill_run(pid);
}

bool runs_stopped() {
  std::lock_guard<std::mutex> hold(live_lock);
  return stopping;
}

void start_spawner() { std::call_once(spawner_started, fork_spawner); }

child spawn(const command& cmd, const spawn_options& options) {
  // An early way out only; a stop that comes after this check is caught under the lock at the end.
  if (runs_stopped()) throw std::runtime_error("cannot run " + cmd.path + ": every run is stopped");
  start_spawner();
  spawn_request request{};
  request.group = options.group;
  request.ignore_sigpipe = options.ignore_sigpipe ? 1 : 0;
  // The keeper stops the program at the limit, to its clock tick; the
  // kernel's limit, whole seconds past it, holds when the keeper cannot.
  if (options.cpu_limit_seconds > 0) {
    // A limit of 2.5 s gives 3 here and, at 100 ticks a second, 250 ticks below. A limit under one
    // tick is raised to 1, because 0 would mean no limit.
    request.cpu_soft = static_cast<rlim_t>(std::floor(options.cpu_limit_seconds)) + 1;
    request.cpu_limit_ticks =
        std::max(1L, static_cast<long>(std::floor(options.cpu_limit_seconds * sysconf(_SC_CLK_TCK))));
  }
  // MiB to bytes: 256 becomes 268435456. A negative limit becomes 0, which is none.
  request.memory_bytes = static_cast<rlim_t>(std::max(0L, options.memory_limit_mib)) << 20;
  request.output_bytes = static_cast<rlim_t>(std::max(0L, options.output_limit_mib)) << 20;
  request.stack_bytes = static_cast<rlim_t>(std::max(0L, options.stack_limit_mib)) << 20;
  request.count_processes = options.count_processes ? 1 : 0;
  // A sandboxed program finds its binary at its own absolute path.
  const std::string path =
      options.sandbox && !cmd.path.empty() ? std::filesystem::absolute(cmd.path).string() : cmd.path;
  if (options.sandbox) {
    assert(options.group == 0);
    request.sandbox = 1;
    request.probe = options.sandbox_probe ? 1 : 0;
    request.outside_uid = sandbox_ids().uid;
    request.outside_gid = sandbox_ids().gid;
  }
  request.strings = static_cast<std::uint32_t>(1 + cmd.args.size());
  // Copies the request's bytes, so every field must be set by now.
  std::string message(reinterpret_cast<const char*>(&request), sizeof request);
  message.append(path).push_back('\0');
  for (const std::string& a : cmd.args) message.append(a).push_back('\0');
  // A '\0' inside a string would split it in two for the receiver, so it is refused under the same
  // error as a request too large. Nothing is open yet that the throw could leak.
  if (cmd.args.size() > max_args || message.size() - sizeof request > max_strings_bytes ||
      cmd.path.find('\0') != std::string::npos ||
      std::any_of(cmd.args.begin(), cmd.args.end(),
                  [](const std::string& a) { return a.find('\0') != std::string::npos; })) {
    fail("cannot run " + cmd.path, E2BIG);
  }

  int err = open(options.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (err < 0) fail("cannot write " + options.err_path, errno);
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0) {
    int e = errno;
    close(err);
    fail("socketpair", e);
  }
  const int fds[request_fds] = {options.in, options.out, err, channel[1]};
  int e = send_message(spawner_socket, message.data(), message.size(), fds, request_fds);
  close(err);
  // With this copy left open, the receive below would wait forever if the spawner died, as the
  // channel would never read as closed.
  close(channel[1]);
  spawn_reply reply{};
  // -1 is no errno value; it marks a lost reply and ends in spawner_gone.
  if (e == 0 && !receive_exactly(channel[0], &reply, sizeof reply)) e = -1;
  if (e != 0) close(channel[0]);
  if (e == EBADF) fail("spawn: a standard stream", e);
  if (e != 0) spawner_gone();
  if (reply.stage != started) {
    close(channel[0]);
    // fail does not return, so no case falls into the next. The default takes fork_failed and
    // no_room.
    switch (reply.stage) {
      case exec_failed: fail("cannot run " + cmd.path, reply.error);
      case sandbox_failed:
        fail("cannot run " + cmd.path + " in a sandbox: cannot " + step_text(reply.step), reply.error);
      case pidfd_failed: fail("pidfd_open", reply.error);
      default: fail("fork", reply.error);
    }
  }
  child c;
  c.pid = reply.pid;
  c.channel = channel[0];
  // The child stays unreaped until reap, so its pid cannot go to another process.
  c.pidfd = open_pidfd(c.pid);
  if (c.pidfd < 0) {
    e = errno;
    process_end ignored;
    kill_and_reap(c, ignored);
    fail("pidfd_open", e);
  }
  // Insertion and check share one hold of the lock: stop_all_runs either finds the pid in `live`
  // or has already set `stopping`. A child killed here is still returned, and the caller must reap
  // it.
  std::lock_guard<std::mutex> hold(live_lock);
  live.insert(c.pid);
  // Started while stop_all_runs went through the others: it goes too.
  if (stopping) kill_run(c.pid);
  return c;
}

void reap(child& c, process_end& end) {
  {
    std::lock_guard<std::mutex> hold(live_lock);
    // Comes before the request, since once the child is reaped its pid may belong to another
    // process. The lock is released before the wait, which can last as long as the child runs.
    live.erase(c.pid);
  }
  const char ask = 'r';
  end_reply reply{};
  bool answered = send_message(c.channel, &ask, 1, nullptr, 0) == 0 &&
                  receive_exactly(c.channel, &reply, sizeof reply);
  // Set before the possible throw, so a later kill_and_reap leaves the pid alone.
  c.reaped = true;
  close_fd(c.pidfd);
  close_fd(c.channel);
  if (!answered) spawner_gone();
  // Only one of the two fields is written, so `end` should come in fresh: after a signal,
  // exit_code keeps its -1.
  if (WIFSIGNALED(reply.status)) {
    end.signal = WTERMSIG(reply.status);
  } else {
    end.exit_code = WEXITSTATUS(reply.status);
  }
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  end.cpu_seconds = seconds(reply.usage.ru_utime) + seconds(reply.usage.ru_stime);
  end.peak_kib = reply.usage.ru_maxrss;
  end.stopped = reply.stopped;
}

std::string sandbox_refusal() {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) fail("cannot open /dev/null", errno);
  try {
    child c = spawn({"/dev/null", {}}, {.in = null, .out = null, .err_path = "/dev/null",
                                         .sandbox = true, .sandbox_probe = true});
    close(null);
    process_end end;
    reap(c, end);
    return end.signal == 0 && end.exit_code == 0 ? "" : "its set-up ended with status " + std::to_string(end.exit_code);
  } catch (const std::runtime_error& e) {
    close(null);
    const std::string text = e.what();
    // The search starts at 1 to skip the leading "cannot": "cannot run /dev/null in a sandbox:
    // cannot make its namespaces: ..." gives "cannot make its namespaces: ...".
    const std::string::size_type cause = text.find("cannot ", 1);
    return cause == std::string::npos ? text : text.substr(cause);
  }
}

bool memory_refused(const process_end& end) {
  // Needs end.err, which reap does not fill but run_limited does.
  return (end.signal != 0 || end.exit_code != 0) && end.err.find("std::bad_alloc") != std::string::npos;
}

void kill_and_reap(child& c, process_end& end) {
  // kill with a pid of -1 would signal every process the caller may signal, and a reaped pid may
  // be someone else's.
  if (c.pid < 0 || c.reaped) return;
  kill(c.pid, SIGKILL);
  reap(c, end);
}

limited_run run_limited(const command& cmd, const std::filesystem::path& input,
                        const std::filesystem::path& output, double cpu_limit_seconds,
                        double wall_limit_seconds, const run_limits& limits) {
  int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("cannot read " + input.string(), errno);
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int e = errno;
    close_fd(in);
    fail("cannot write " + output.string(), e);
  }
  // A file of its own for standard error, wherever the output goes: two
  // runs that write to /dev/null must not share one beside it.
  std::string err_path = (std::filesystem::temp_directory_path() / "run_err.XXXXXX").string();
  const int err_fd = mkstemp(err_path.data());
  if (err_fd < 0) {
    const int e = errno;
    close_fd(in);
    close_fd(out);
    fail("cannot make a file for standard error in " + std::filesystem::temp_directory_path().string(), e);
  }
  // Only the name is needed; spawn opens the file again by its path.
  close(err_fd);
  struct removed_at_end {
    const std::string& path;
    ~removed_at_end() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } err_file{err_path};
  using clock_type = std::chrono::steady_clock;
  const clock_type::time_point start = clock_type::now();
  child c;
  try {
    c = spawn(cmd, {.in = in, .out = out, .err_path = err_path,
                    .cpu_limit_seconds = cpu_limit_seconds, .memory_limit_mib = limits.memory_mib,
                    .output_limit_mib = limits.output_mib, .sandbox = limits.sandbox});
  } catch (...) {
    close_fd(in);
    close_fd(out);
    throw;
  }
  close_fd(in);
  close_fd(out);
  limited_run run;
  auto elapsed = [&] { return std::chrono::duration<double>(clock_type::now() - start).count(); };
  for (;;) {
    const double left = wall_limit_seconds - elapsed();
    // Written so that a NaN limit also stops the run instead of waiting on it.
    if (!(left > 0)) {
      run.wall_killed = true;
      kill(-c.pid, SIGKILL);  // the whole group: anything it started goes too
      break;
    }
    pollfd fd{c.pidfd, POLLIN, 0};
    // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline. The cap keeps
    // the value within int; a longer wait just goes round again.
    int ready = poll(&fd, 1, static_cast<int>(std::min(std::ceil(left * 1000), 1e9)));
    if (ready < 0 && errno != EINTR) {
      int e = errno;
      kill_and_reap(c, run.end);
      fail("poll", e);
    }
    if (ready > 0) break;
  }
  reap(c, run.end);
  run.wall_seconds = elapsed();
  // Read before err_file's destructor removes the file on return.
  run.end.err = slurp(err_path);
  return run;
}

}  // namespace proc
