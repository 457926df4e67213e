// Child processes; see process.h. The spawner's side is written with system
// calls and fixed buffers only: it may be forked from a caller with several
// threads, whose locks it must not depend on.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>

void fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

fd_pair make_pipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe", errno);
  return {fds[0], fds[1]};
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

namespace {

// ---- The messages ----
// Caller to spawner, on the spawner's socket, one per child: a spawn_request,
// then the path and the arguments, each ended by '\0', with the descriptors
// {in, out, err, channel}. Spawner to caller, on the channel: a spawn_reply;
// then, after the caller sends one byte there (reap it), an end_reply.

constexpr std::size_t max_strings_bytes = 64 * 1024;
constexpr std::size_t max_args = 1024;
constexpr int max_children = 256;  // running at once; more is EAGAIN
constexpr int request_fds = 4;

struct spawn_request {
  pid_t group;
  int ignore_sigpipe;
  rlim_t cpu_soft;         // 0: no CPU limit
  std::uint32_t strings;   // the path and the arguments
};

enum start_stage : int { started, fork_failed, exec_failed, pidfd_failed, no_room };

struct spawn_reply {
  int stage;
  int error;  // errno of the failed stage
  pid_t pid;
};

struct end_reply {
  int status;
  rusage usage;
};

int open_pidfd(pid_t pid) {
  // Called through syscall(): this glibc's <sys/pidfd.h> lacks C linkage for C++.
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Sends `size` bytes as one message, with `fds` (may be none); errno or 0.
int send_message(int socket, const void* data, std::size_t size, const int* fds, int n_fds) {
  iovec iov{const_cast<void*>(data), size};
  alignas(cmsghdr) char control[CMSG_SPACE(request_fds * sizeof(int))] = {};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  if (n_fds > 0) {
    msg.msg_control = control;
    msg.msg_controllen = CMSG_SPACE(n_fds * sizeof(int));
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(n_fds * sizeof(int));
    std::memcpy(CMSG_DATA(c), fds, n_fds * sizeof(int));
  }
  ssize_t sent;
  do {
    sent = sendmsg(socket, &msg, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return errno;
  return static_cast<std::size_t>(sent) == size ? 0 : EMSGSIZE;
}

// Receives one message of exactly `size` bytes; false on anything else
// (the other side closed, an error, a message of another size).
bool receive_exactly(int socket, void* data, std::size_t size) {
  ssize_t got;
  do {
    got = recv(socket, data, size, MSG_TRUNC);
  } while (got < 0 && errno == EINTR);
  return got >= 0 && static_cast<std::size_t>(got) == size;
}

// ---- The spawner ----
// One thread: a poll over its socket, each running child's channel (a reap
// request, or the caller dropping the channel), and the pidfds of the
// children to be reaped. Its state lives in static storage that the caller
// never touches, so it costs the caller nothing.

struct slot {
  pid_t pid = -1;  // -1: free
  int pidfd = -1, channel = -1;
  bool leads_group = false;
  bool ending = false;  // reap it when it exits
  bool answer = false;  // and send the end on its channel
};

slot children[max_children];
char request_buffer[sizeof(spawn_request) + max_strings_bytes];
char* argv_buffer[max_args + 2];

// For a child nobody will reap or wait for any more: it goes with its group,
// when it leads one, so nothing it started stays behind.
void kill_child(const slot& s) {
  kill(s.pid, SIGKILL);
  if (s.leads_group) kill(-s.pid, SIGKILL);
}

void send_reply(int channel, start_stage stage, int error, pid_t pid) {
  const spawn_reply reply{stage, error, pid};
  send_message(channel, &reply, sizeof reply, nullptr, 0);
}

// In the forked child: only async-signal-safe calls up to exec.
[[noreturn]] void exec_child(const spawn_request& request, int in, int out, int err,
                             int status) {
  setpgid(0, request.group);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) sigaction(s, &action, nullptr);  // the spawner ignores some
  if (request.ignore_sigpipe != 0) {
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
  }
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (request.cpu_soft > 0) {
    const rlimit cpu{request.cpu_soft, request.cpu_soft + 1};
    setrlimit(RLIMIT_CPU, &cpu);
  }
  // The descriptors are all above 2 (the spawner's 0..2 are /dev/null), so
  // no dup2 here overwrites one still to be copied.
  if (dup2(in, 0) >= 0 && dup2(out, 1) >= 0 && dup2(err, 2) >= 0) {
    execv(argv_buffer[0], argv_buffer);
  }
  int e = errno;
  (void)!write(status, &e, sizeof e);
  _exit(127);
}

// Starts the child of one request; `fds` are {in, out, err, channel}. The
// spawner's copies of the child's streams are closed before the reply, so
// once spawn returns only the children hold them.
void start_child(const spawn_request& request, const int* fds) {
  const int channel = fds[3];
  slot* free_slot = std::find_if(std::begin(children), std::end(children),
                                 [](const slot& s) { return s.pid < 0; });
  int status[2];
  if (free_slot == std::end(children)) {
    for (int k = 0; k < 3; ++k) close(fds[k]);
    send_reply(channel, no_room, EAGAIN, -1);
    close(channel);
    return;
  }
  if (pipe2(status, O_CLOEXEC) != 0) {
    int e = errno;
    for (int k = 0; k < 3; ++k) close(fds[k]);
    send_reply(channel, fork_failed, e, -1);
    close(channel);
    return;
  }
  pid_t pid = fork();
  if (pid == 0) exec_child(request, fds[0], fds[1], fds[2], status[1]);
  int fork_error = errno;
  for (int k = 0; k < 3; ++k) close(fds[k]);
  close(status[1]);
  if (pid < 0) {
    close(status[0]);
    send_reply(channel, fork_failed, fork_error, -1);
    close(channel);
    return;
  }
  // End of file here means exec succeeded, so the child has joined its group
  // before the caller learns its pid and may signal the group.
  int e = 0;
  ssize_t got;
  do {
    got = read(status[0], &e, sizeof e);
  } while (got < 0 && errno == EINTR);
  close(status[0]);
  if (got == static_cast<ssize_t>(sizeof e)) {
    waitpid(pid, nullptr, 0);
    send_reply(channel, exec_failed, e, -1);
    close(channel);
    return;
  }
  int pidfd = open_pidfd(pid);
  if (pidfd < 0) {
    e = errno;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    send_reply(channel, pidfd_failed, e, -1);
    close(channel);
    return;
  }
  *free_slot = slot{pid, pidfd, channel, request.group == 0, false, false};
  const spawn_reply reply{started, 0, pid};
  if (send_message(channel, &reply, sizeof reply, nullptr, 0) != 0) {
    kill_child(*free_slot);  // nobody is waiting for it
    free_slot->ending = true;
  }
}

// Reads one request from the caller; false when the caller has gone.
bool serve_request(int socket) {
  iovec iov{request_buffer, sizeof request_buffer};
  alignas(cmsghdr) char control[CMSG_SPACE(request_fds * sizeof(int))];
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t got = recvmsg(socket, &msg, MSG_CMSG_CLOEXEC);
  if (got < 0) return errno == EINTR;
  if (got == 0) return false;
  int fds[request_fds];
  int n = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t k = 0; k < count; ++k) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c) + k * sizeof(int), sizeof fd);
      if (n < request_fds) {
        fds[n++] = fd;
      } else {
        close(fd);
      }
    }
  }
  // The caller checks every bound, so a malformed request is a bug there:
  // it is dropped, and the caller sees its channel close unanswered.
  spawn_request request{};
  std::size_t strings = 0;
  const std::size_t size = static_cast<std::size_t>(got);
  bool ok = n == request_fds && (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 &&
            size > sizeof request && request_buffer[size - 1] == '\0';
  if (ok) {
    std::memcpy(&request, request_buffer, sizeof request);
    for (std::size_t i = sizeof request; i < size && strings <= max_args + 1; ++i) {
      if (i == sizeof request || request_buffer[i - 1] == '\0') {
        argv_buffer[strings++] = request_buffer + i;
      }
    }
    ok = strings == request.strings && strings <= max_args + 1;
  }
  if (ok) {
    argv_buffer[strings] = nullptr;
    start_child(request, fds);
  } else {
    for (int k = 0; k < n; ++k) close(fds[k]);
  }
  return true;
}

void finish(slot& s) {
  end_reply reply{};
  while (wait4(s.pid, &reply.status, 0, &reply.usage) < 0 && errno == EINTR) {
  }
  if (s.answer) send_message(s.channel, &reply, sizeof reply, nullptr, 0);
  close(s.pidfd);
  close(s.channel);
  s = slot{};
}

[[noreturn]] void shut_down() {
  for (slot& s : children) {
    if (s.pid >= 0) kill_child(s);
  }
  for (slot& s : children) {
    if (s.pid >= 0) waitpid(s.pid, nullptr, 0);
  }
  _exit(0);
}

[[noreturn]] void serve(int socket) {
  pollfd fds[1 + max_children];
  slot* owner[1 + max_children];
  for (;;) {
    int n = 0;
    fds[n++] = {socket, POLLIN, 0};
    for (slot& s : children) {
      if (s.pid < 0) continue;
      owner[n] = &s;
      fds[n++] = {s.ending ? s.pidfd : s.channel, POLLIN, 0};
    }
    if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
      if (errno == EINTR) continue;
      shut_down();
    }
    // Children first: a request below may fill a slot freed here, but never
    // one polled in this round.
    for (int k = 1; k < n; ++k) {
      if (fds[k].revents == 0) continue;
      slot& s = *owner[k];
      if (s.ending) {
        finish(s);
        continue;
      }
      char ask;
      ssize_t got = recv(s.channel, &ask, 1, MSG_DONTWAIT);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      s.ending = true;
      s.answer = got == 1;
      if (!s.answer) kill_child(s);  // the caller dropped it unreaped
    }
    if (fds[0].revents != 0 && !serve_request(socket)) shut_down();
  }
}

// The forked spawner's set-up: its socket above 2, /dev/null on 0..2,
// nothing else of the caller's open, signals as described in process.h.
[[noreturn]] void become_spawner(int socket) {
  prctl(PR_SET_NAME, "spawner");
  int own = fcntl(socket, F_DUPFD_CLOEXEC, 3);
  if (own < 0) _exit(1);
  int null = open("/dev/null", O_RDWR);
  if (null < 0) _exit(1);
  for (int fd = 0; fd < 3; ++fd) {
    if (fd != null) dup2(null, fd);
  }
  close_range(3, static_cast<unsigned>(own) - 1, 0);
  close_range(static_cast<unsigned>(own) + 1, ~0u, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) sigaction(s, &action, nullptr);
  // The terminal signals the whole foreground group, the spawner with the
  // caller: it stays to kill the children once the caller has gone.
  action.sa_handler = SIG_IGN;
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) sigaction(s, &action, nullptr);
  serve(own);
}

// ---- The caller's side ----

int spawner_socket = -1;
std::once_flag spawner_started;

void fork_spawner() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) fail("socketpair", errno);
  pid_t pid = fork();
  if (pid == 0) become_spawner(ends[1]);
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

}  // namespace

void start_spawner() { std::call_once(spawner_started, fork_spawner); }

child spawn(const command& cmd, const spawn_options& options) {
  start_spawner();
  spawn_request request{};
  request.group = options.group;
  request.ignore_sigpipe = options.ignore_sigpipe ? 1 : 0;
  // Whole seconds, past the limit: the caller decides on the exact CPU time.
  if (options.cpu_limit_seconds > 0) {
    request.cpu_soft = static_cast<rlim_t>(std::floor(options.cpu_limit_seconds)) + 1;
  }
  request.strings = static_cast<std::uint32_t>(1 + cmd.args.size());
  std::string message(reinterpret_cast<const char*>(&request), sizeof request);
  message.append(cmd.path).push_back('\0');
  for (const std::string& a : cmd.args) message.append(a).push_back('\0');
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
  close(channel[1]);
  spawn_reply reply{};
  if (e == 0 && !receive_exactly(channel[0], &reply, sizeof reply)) e = -1;
  if (e != 0) close(channel[0]);
  if (e == EBADF) fail("spawn: a standard stream", e);
  if (e != 0) spawner_gone();
  if (reply.stage != started) {
    close(channel[0]);
    switch (reply.stage) {
      case exec_failed: fail("cannot run " + cmd.path, reply.error);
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
  return c;
}

void reap(child& c, process_end& end) {
  const char ask = 'r';
  end_reply reply{};
  bool answered = send_message(c.channel, &ask, 1, nullptr, 0) == 0 &&
                  receive_exactly(c.channel, &reply, sizeof reply);
  c.reaped = true;
  close_fd(c.pidfd);
  close_fd(c.channel);
  if (!answered) spawner_gone();
  if (WIFSIGNALED(reply.status)) {
    end.signal = WTERMSIG(reply.status);
  } else {
    end.exit_code = WEXITSTATUS(reply.status);
  }
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  end.cpu_seconds = seconds(reply.usage.ru_utime) + seconds(reply.usage.ru_stime);
  end.peak_kib = reply.usage.ru_maxrss;
}

void kill_and_reap(child& c, process_end& end) {
  if (c.pid < 0 || c.reaped) return;
  kill(c.pid, SIGKILL);
  reap(c, end);
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

temp_dir::temp_dir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp", errno);
  path = pattern;
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

limited_run run_limited(const command& cmd, const std::filesystem::path& input,
                        const std::filesystem::path& output, double cpu_limit_seconds,
                        double wall_limit_seconds) {
  int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("cannot read " + input.string(), errno);
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int e = errno;
    close_fd(in);
    fail("cannot write " + output.string(), e);
  }
  const std::filesystem::path err_path = output.string() + ".err";
  using clock_type = std::chrono::steady_clock;
  const clock_type::time_point start = clock_type::now();
  child c;
  try {
    c = spawn(cmd, {.in = in, .out = out, .err_path = err_path.string(),
                    .cpu_limit_seconds = cpu_limit_seconds});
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
    if (!(left > 0)) {
      run.wall_killed = true;
      kill(-c.pid, SIGKILL);  // the whole group: anything it started goes too
      break;
    }
    pollfd fd{c.pidfd, POLLIN, 0};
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
  run.end.err = slurp(err_path);
  std::error_code ignored;
  std::filesystem::remove(err_path, ignored);
  return run;
}
