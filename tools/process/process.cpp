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
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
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

namespace proc {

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
// Between the spawner and a child's keeper, on a socket pair of their own,
// the same: the keeper sends the spawn_reply, and the end_reply after the
// spawner has passed on the byte.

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
  stop_reason stopped;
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

// ---- The keeper ----
// Forked by the spawner for one child; system calls and static buffers only
// (the spawner may itself come from a caller with several threads). See the
// header comment for what it does.

char argv_storage[sizeof(spawn_request) + max_strings_bytes];
char* argv_buffer[max_args + 2];

// In the forked program: only async-signal-safe calls up to exec.
[[noreturn]] void exec_child(const spawn_request& request, bool limit_file_size, int in, int out,
                             int err, int status) {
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
  const rlim_t stack = request.stack_bytes > 0 ? request.stack_bytes : RLIM_INFINITY;
  const rlimit stack_limit{stack, stack};
  setrlimit(RLIMIT_STACK, &stack_limit);
  if (request.cpu_soft > 0) {
    const rlimit cpu{request.cpu_soft, request.cpu_soft + 1};
    setrlimit(RLIMIT_CPU, &cpu);
  }
#if !defined(__SANITIZE_ADDRESS__)
  if (request.memory_bytes > 0) {
    const rlim_t ceiling = request.memory_bytes + (rlim_t{memory_ceiling_room_mib} << 20);
    const rlimit space{ceiling, ceiling};
    setrlimit(RLIMIT_AS, &space);
  }
#endif
  if (limit_file_size) {
    const rlimit size{request.output_bytes + 1, request.output_bytes + 1};
    setrlimit(RLIMIT_FSIZE, &size);
  }
  // The descriptors are all above 2 (the keeper's 0..2 are /dev/null), so
  // no dup2 here overwrites one still to be copied.
  if (dup2(in, 0) >= 0 && dup2(out, 1) >= 0 && dup2(err, 2) >= 0) {
    execv(argv_buffer[0], argv_buffer);
  }
  int e = errno;
  (void)!write(status, &e, sizeof e);
  _exit(127);
}

// "/proc/<pid>/<tail>" into `path` (at least 64 bytes).
void proc_path(char* path, pid_t pid, const char* tail) {
  char digits[16];
  int n = 0;
  for (unsigned v = static_cast<unsigned>(pid); n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  char* at = path;
  for (const char* p = "/proc/"; *p != '\0'; ++p) *at++ = *p;
  while (n > 0) *at++ = digits[--n];
  *at++ = '/';
  for (const char* p = tail; *p != '\0' && at < path + 62; ++p) *at++ = *p;
  *at = '\0';
}

// Reads a small /proc file into `buffer`, '\0'-terminated; its length, or -1.
ssize_t read_small(const char* path, char* buffer, std::size_t size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t got;
  do {
    got = read(fd, buffer, size - 1);
  } while (got < 0 && errno == EINTR);
  close(fd);
  buffer[got < 0 ? 0 : got] = '\0';
  return got;
}

// The pids of a space-separated list; how many were stored (at most `room`).
int parse_pids(const char* text, pid_t* pids, int room) {
  int n = 0;
  long v = -1;
  for (const char* p = text;; ++p) {
    if (*p >= '0' && *p <= '9') {
      v = (v < 0 ? 0 : v * 10) + (*p - '0');
    } else {
      if (v > 0 && n < room) pids[n++] = static_cast<pid_t>(v);
      v = -1;
      if (*p == '\0') break;
    }
  }
  return n;
}

char proc_text[65536];

// The children of the main thread of `pid` (programs that fork from other
// threads escape the count, not the kill at the end); how many were stored.
int children_of(pid_t pid, pid_t* pids, int room) {
  char path[64];
  proc_path(path, pid, "task/");
  // "/proc/P/task/" then P again, then "/children".
  char tail[64];
  proc_path(tail, pid, "children");
  char* at = path;
  while (*at != '\0') ++at;
  for (const char* p = tail + 6; *p != '\0' && at < path + 62; ++p) *at++ = *p;
  *at = '\0';
  if (read_small(path, proc_text, sizeof proc_text) < 0) return 0;
  return parse_pids(proc_text, pids, room);
}

long resident_bytes(pid_t pid) {
  char path[64], text[128];
  proc_path(path, pid, "statm");
  if (read_small(path, text, sizeof text) <= 0) return 0;
  const char* p = text;
  while (*p != '\0' && *p != ' ') ++p;
  long pages = 0;
  for (++p; *p >= '0' && *p <= '9'; ++p) pages = pages * 10 + (*p - '0');
  return pages * sysconf(_SC_PAGESIZE);
}

// The CPU time of `pid` so far (user + system, /proc/PID/stat), in clock
// ticks; 0 when it cannot be read.
long cpu_ticks(pid_t pid) {
  char path[64], text[1024];
  proc_path(path, pid, "stat");
  if (read_small(path, text, sizeof text) <= 0) return 0;
  // The name in parentheses may hold anything: the fields follow its last ')'.
  const char* p = nullptr;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == ')') p = at;
  }
  if (p == nullptr) return 0;
  // After ") " come the state and ten more fields, then utime and stime.
  auto skip_field = [&p] {
    while (*p == ' ') ++p;
    while (*p != ' ' && *p != '\0') ++p;
  };
  auto number = [&p] {
    while (*p == ' ') ++p;
    long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) v = v * 10 + (*p - '0');
    return v;
  };
  ++p;
  for (int field = 0; field < 11; ++field) skip_field();
  const long utime = number();
  return utime + number();
}

constexpr long watch_period_ms = 10;

long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000;
}

struct keeper_state {
  const spawn_request* request;
  pid_t pid = -1;        // the program
  bool leads_group = false;
  stop_reason stopped = stop_reason::none;
};

// Kills the program (and its group when it leads one), remembering why.
void stop(keeper_state& k, stop_reason why) {
  if (k.stopped == stop_reason::none) k.stopped = why;
  kill(k.pid, SIGKILL);
  if (k.leads_group) kill(-k.pid, SIGKILL);
}

pid_t tree[4 * max_processes];

// One look at the running program's processes: the program and its
// descendants, and the orphans the keeper adopted with theirs.
void watch(keeper_state& k) {
  constexpr int room = static_cast<int>(sizeof tree / sizeof tree[0]);
  int n = children_of(getpid(), tree, room);  // the program and the orphans
  for (int at = 0; at < n && n < room; ++at) {
    n += children_of(tree[at], tree + n, room - n);
  }
  if (k.request->count_processes != 0 && n > max_processes) {
    stop(k, stop_reason::processes);
    return;
  }
  if (k.request->cpu_limit_ticks > 0 && cpu_ticks(k.pid) > k.request->cpu_limit_ticks) {
    stop(k, stop_reason::time);
    return;
  }
  if (k.request->memory_bytes == 0) return;
  for (int at = 0; at < n; ++at) {
    if (resident_bytes(tree[at]) > static_cast<long>(k.request->memory_bytes)) {
      stop(k, stop_reason::memory);
      return;
    }
  }
}

// After the program's end: kills what it left, the keeper's adopted children
// round after round, and reaps them. Not by the program's group: another
// run's program may have joined it (an interactive program joins its
// judge's), and it is not this run's to end.
void clear_tree(const keeper_state& k) {
  pid_t left[1024];
  for (;;) {
    const int n = children_of(getpid(), left, 1024);
    int others = 0;
    for (int i = 0; i < n; ++i) {
      if (left[i] != k.pid) left[others++] = left[i];
    }
    if (others == 0) return;
    for (int i = 0; i < others; ++i) kill(left[i], SIGKILL);
    for (int i = 0; i < others; ++i) {
      while (waitpid(left[i], nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
}

char err_buffer[65536];
char relay_buffer[65536];

void keeper_reply(int link, start_stage stage, int error, pid_t pid) {
  const spawn_reply reply{stage, error, pid};
  send_message(link, &reply, sizeof reply, nullptr, 0);
}

[[noreturn]] void keep(const spawn_request& request, int in, int out, int err_file, int link) {
  prctl(PR_SET_NAME, "keeper");
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct stat out_stat {};
  const bool regular_out = fstat(out, &out_stat) == 0 && S_ISREG(out_stat.st_mode);
  const bool relay = request.output_bytes > 0 && !regular_out;
  int err_pipe[2], out_pipe[2] = {-1, -1}, status[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0 || (relay && pipe2(out_pipe, O_CLOEXEC) != 0) ||
      pipe2(status, O_CLOEXEC) != 0) {
    keeper_reply(link, fork_failed, errno, -1);
    _exit(1);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    exec_child(request, regular_out && request.output_bytes > 0, in, relay ? out_pipe[1] : out,
               err_pipe[1], status[1]);
  }
  const int fork_error = errno;
  close(in);
  close(err_pipe[1]);
  close(status[1]);
  if (relay) close(out_pipe[1]);
  // The keeper holds the program's standard output only to relay it, or to
  // see how large the file grew.
  if (!relay && !(regular_out && request.output_bytes > 0)) {
    close(out);
    out = -1;
  }
  if (pid < 0) {
    keeper_reply(link, fork_failed, fork_error, -1);
    _exit(1);
  }
  // End of file here means exec succeeded, so the program has joined its
  // group before the caller learns its pid and may signal the group.
  int e = 0;
  ssize_t got;
  do {
    got = read(status[0], &e, sizeof e);
  } while (got < 0 && errno == EINTR);
  close(status[0]);
  if (got == static_cast<ssize_t>(sizeof e)) {
    waitpid(pid, nullptr, 0);
    keeper_reply(link, exec_failed, e, -1);
    _exit(1);
  }
  const int pidfd = open_pidfd(pid);
  if (pidfd < 0) {
    e = errno;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    keeper_reply(link, pidfd_failed, e, -1);
    _exit(1);
  }
  keeper_state k{&request, pid, request.group == 0, stop_reason::none};
  keeper_reply(link, started, 0, pid);

  if (relay) fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
  bool ended = false, asked = false, link_open = true;
  int err_in = err_pipe[0], relay_in = relay ? out_pipe[0] : -1;
  std::size_t err_kept = 0, relay_from = 0, relay_to = 0;
  rlim_t relayed = 0;
  long next_look = now_ms() + watch_period_ms;
  while (!ended || err_in >= 0 || relay_in >= 0 || relay_to > relay_from || (!asked && link_open)) {
    pollfd fds[5] = {{ended ? -1 : pidfd, POLLIN, 0},
                     {asked || !link_open ? -1 : link, POLLIN, 0},
                     {err_in, POLLIN, 0},
                     {relay_to < sizeof relay_buffer ? relay_in : -1, POLLIN, 0},
                     {relay_to > relay_from ? out : -1, POLLOUT, 0}};
    const int ready = poll(fds, 5, ended ? -1 : static_cast<int>(std::max(0L, next_look - now_ms())));
    if (ready < 0 && errno != EINTR) stop(k, stop_reason::none);
    // By the clock, not by idle polls: a program that writes all the time
    // is watched as often as a quiet one.
    if (!ended && now_ms() >= next_look) {
      watch(k);
      next_look = now_ms() + watch_period_ms;
    }
    if (ready <= 0) continue;
    if (fds[0].revents != 0) {
      ended = true;
      clear_tree(k);
    }
    if (fds[1].revents != 0) {
      char ask;
      got = recv(link, &ask, 1, MSG_DONTWAIT);
      if (got == 1) {
        asked = true;
      } else if (!(got < 0 && (errno == EINTR || errno == EAGAIN))) {
        link_open = false;  // the spawner has gone: nobody will ask
        if (!ended) stop(k, stop_reason::none);
      }
    }
    if (fds[2].revents != 0) {
      got = read(err_in, err_buffer, sizeof err_buffer);
      if (got > 0) {
        const std::size_t keep_now = std::min(static_cast<std::size_t>(got), err_kept_bytes - err_kept);
        if (keep_now > 0 && write(err_file, err_buffer, keep_now) > 0) err_kept += keep_now;
      } else if (!(got < 0 && errno == EINTR)) {
        close(err_in);
        err_in = -1;
      }
    }
    if (fds[3].revents != 0) {
      got = read(relay_in, relay_buffer + relay_to, sizeof relay_buffer - relay_to);
      if (got > 0) {
        // Past the limit nothing more is passed on: the program is stopped.
        const rlim_t room = request.output_bytes - std::min(relayed, request.output_bytes);
        relay_to += std::min(static_cast<rlim_t>(got), room);
        relayed += static_cast<rlim_t>(got);
        if (relayed > request.output_bytes) stop(k, stop_reason::output);
      } else if (!(got < 0 && errno == EINTR)) {
        close(relay_in);
        relay_in = -1;
      }
    }
    if (fds[4].revents != 0) {
      got = write(out, relay_buffer + relay_from, relay_to - relay_from);
      if (got > 0) {
        relay_from += static_cast<std::size_t>(got);
        if (relay_from == relay_to) relay_from = relay_to = 0;
      } else if (!(got < 0 && (errno == EINTR || errno == EAGAIN))) {
        // The reader has gone: the program's next write fails as it would
        // have on the pipe itself.
        relay_from = relay_to = 0;
        if (relay_in >= 0) close(relay_in);
        relay_in = -1;
      }
    }
    // Once the program has ended the pipes close when its buffers are read.
    if (relay && ended && relay_in < 0 && relay_to == relay_from && out >= 0) {
      close(out);
      out = -1;
    }
  }
  end_reply reply{};
  while (wait4(pid, &reply.status, 0, &reply.usage) < 0 && errno == EINTR) {
  }
  reply.stopped = k.stopped;
  if (reply.stopped == stop_reason::none && request.output_bytes > 0 && regular_out) {
    struct stat after {};
    const bool past = fstat(out, &after) == 0 && static_cast<rlim_t>(after.st_size) > request.output_bytes;
    if (past || (WIFSIGNALED(reply.status) && WTERMSIG(reply.status) == SIGXFSZ)) {
      reply.stopped = stop_reason::output;
    }
  }
  if (asked) send_message(link, &reply, sizeof reply, nullptr, 0);
  _exit(0);
}

// ---- The spawner ----
// One thread: a poll over its socket, each running child's channel (a reap
// request, or the caller dropping the channel), and the links to the
// keepers of the children to be reaped. Its state lives in static storage
// that the caller never touches, so it costs the caller nothing.

struct slot {
  pid_t pid = -1;  // the program; -1: free
  pid_t keeper = -1;
  int link = -1, channel = -1;
  bool leads_group = false;
  bool ending = false;  // its keeper has been asked for the end
  bool answer = false;  // and the end goes on to the caller
};

slot children[max_children];

// For a child nobody will reap or wait for any more: it goes with its group,
// when it leads one, and its keeper takes everything else it started.
void kill_child(const slot& s) {
  kill(s.pid, SIGKILL);
  if (s.leads_group) kill(-s.pid, SIGKILL);
}

void send_reply(int channel, start_stage stage, int error, pid_t pid) {
  const spawn_reply reply{stage, error, pid};
  send_message(channel, &reply, sizeof reply, nullptr, 0);
}

// The keeper keeps the descriptors of its request and the link, nothing of
// the spawner's: /dev/null on 0..2 stays.
void close_all_but(const int* keep_fds, int n) {
  int sorted[request_fds + 1];
  std::copy(keep_fds, keep_fds + n, sorted);
  std::sort(sorted, sorted + n);
  unsigned from = 3;
  for (int i = 0; i < n; ++i) {
    const unsigned fd = static_cast<unsigned>(sorted[i]);
    if (fd > from) close_range(from, fd - 1, 0);
    if (fd + 1 > from) from = fd + 1;
  }
  close_range(from, ~0u, 0);
}

// Starts the child of one request through a keeper; `fds` are {in, out,
// err, channel}. The spawner's copies of the child's streams are closed
// before the reply, so once spawn returns only the keeper and the child
// hold them.
void start_child(const spawn_request& request, const int* fds) {
  const int channel = fds[3];
  slot* free_slot = std::find_if(std::begin(children), std::end(children),
                                 [](const slot& s) { return s.pid < 0; });
  int link[2];
  if (free_slot == std::end(children)) {
    for (int k = 0; k < 3; ++k) close(fds[k]);
    send_reply(channel, no_room, EAGAIN, -1);
    close(channel);
    return;
  }
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, link) != 0) {
    int e = errno;
    for (int k = 0; k < 3; ++k) close(fds[k]);
    send_reply(channel, fork_failed, e, -1);
    close(channel);
    return;
  }
  const pid_t keeper = fork();
  if (keeper == 0) {
    const int keep_fds[4] = {fds[0], fds[1], fds[2], link[1]};
    close_all_but(keep_fds, 4);
    keep(request, fds[0], fds[1], fds[2], link[1]);
  }
  const int fork_error = errno;
  for (int k = 0; k < 3; ++k) close(fds[k]);
  close(link[1]);
  spawn_reply reply{fork_failed, fork_error, -1};
  if (keeper > 0 && !receive_exactly(link[0], &reply, sizeof reply)) reply = {fork_failed, EAGAIN, -1};
  if (reply.stage != started) {
    if (keeper > 0) waitpid(keeper, nullptr, 0);
    close(link[0]);
    send_reply(channel, static_cast<start_stage>(reply.stage), reply.error, -1);
    close(channel);
    return;
  }
  *free_slot = slot{reply.pid, keeper, link[0], channel, request.group == 0, false, false};
  if (send_message(channel, &reply, sizeof reply, nullptr, 0) != 0) {
    kill_child(*free_slot);  // nobody is waiting for it
    const char ask = 'r';
    send_message(free_slot->link, &ask, 1, nullptr, 0);
    free_slot->ending = true;
  }
}

// Reads one request from the caller; false when the caller has gone.
bool serve_request(int socket) {
  char* const request_buffer = argv_storage;
  iovec iov{request_buffer, sizeof argv_storage};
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

// The keeper's end reply has come (or the keeper has gone): pass it on.
void finish(slot& s) {
  end_reply reply{};
  const bool got = receive_exactly(s.link, &reply, sizeof reply);
  if (s.answer && got) send_message(s.channel, &reply, sizeof reply, nullptr, 0);
  while (waitpid(s.keeper, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(s.link);
  close(s.channel);
  s = slot{};
}

[[noreturn]] void shut_down() {
  // A keeper whose link closes kills what is left of its child and exits.
  for (slot& s : children) {
    if (s.pid < 0) continue;
    kill_child(s);
    close(s.link);
  }
  for (slot& s : children) {
    if (s.pid >= 0) waitpid(s.keeper, nullptr, 0);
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
      fds[n++] = {s.ending ? s.link : s.channel, POLLIN, 0};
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
      const char reap_it = 'r';
      send_message(s.link, &reap_it, 1, nullptr, 0);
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
  // The keeper stops the program at the limit, to its clock tick; the
  // kernel's limit, whole seconds past it, holds when the keeper cannot.
  if (options.cpu_limit_seconds > 0) {
    request.cpu_soft = static_cast<rlim_t>(std::floor(options.cpu_limit_seconds)) + 1;
    request.cpu_limit_ticks =
        std::max(1L, static_cast<long>(std::floor(options.cpu_limit_seconds * sysconf(_SC_CLK_TCK))));
  }
  request.memory_bytes = static_cast<rlim_t>(std::max(0L, options.memory_limit_mib)) << 20;
  request.output_bytes = static_cast<rlim_t>(std::max(0L, options.output_limit_mib)) << 20;
  request.stack_bytes = static_cast<rlim_t>(std::max(0L, options.stack_limit_mib)) << 20;
  request.count_processes = options.count_processes ? 1 : 0;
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
  end.stopped = reply.stopped;
}

bool memory_refused(const process_end& end) {
  return (end.signal != 0 || end.exit_code != 0) && end.err.find("std::bad_alloc") != std::string::npos;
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
                    .output_limit_mib = limits.output_mib});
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
  return run;
}

}  // namespace proc
