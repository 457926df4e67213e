// The keeper; see keeper.h and process.h.
#include "keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sandbox.h"

extern char** environ;

namespace proc::detail {

namespace {

// The environment of a sandboxed program: the sanitizers' options alone.
char* sandbox_environment[8];

void keep_sanitizer_options() {
  int n = 0;
  for (char** e = environ; e != nullptr && *e != nullptr && n < 7; ++e) {
    const char* equals = std::strchr(*e, '=');
    constexpr std::size_t suffix = sizeof "SAN_OPTIONS" - 1;
    if (equals != nullptr && static_cast<std::size_t>(equals - *e) >= suffix &&
        std::strncmp(equals - suffix, "SAN_OPTIONS", suffix) == 0) {
      sandbox_environment[n++] = *e;
    }
  }
  sandbox_environment[n] = nullptr;
}

}  // namespace

[[noreturn]] void exec_child(const spawn_request& request, bool limit_file_size, int in, int out,
                             int err, int status) {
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
    if (request.probe != 0) _exit(0);
    if (request.sandbox != 0) {
      execve(argv_buffer[0], argv_buffer, sandbox_environment);
    } else {
      execv(argv_buffer[0], argv_buffer);
    }
  }
  const start_failure f{exec_step, errno};
  (void)!write(status, &f, sizeof f);
  _exit(127);
}

namespace {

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

}  // namespace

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

namespace {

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
  pid_t top = -1;        // whose children are the program and the orphans: the keeper or the init
};

// Kills the program (and its group when it leads one), remembering why.
void stop(keeper_state& k, stop_reason why) {
  if (k.stopped == stop_reason::none) k.stopped = why;
  kill(k.pid, SIGKILL);
  if (k.leads_group) kill(-k.pid, SIGKILL);
}

pid_t tree[4 * max_processes];

// One look at the running program's processes: the program and its
// descendants, and the orphans the keeper (or the sandbox's init) adopted
// with theirs.
void watch(keeper_state& k) {
  constexpr int room = static_cast<int>(sizeof tree / sizeof tree[0]);
  int n = children_of(k.top, tree, room);  // the program and the orphans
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

void keeper_reply(int link, start_stage stage, int error, pid_t pid, int step = exec_step) {
  const spawn_reply reply{stage, error, pid, step};
  send_message(link, &reply, sizeof reply, nullptr, 0);
}

}  // namespace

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
  const bool limit_file_size = regular_out && request.output_bytes > 0;
  const int program_out = relay ? out_pipe[1] : out;
  sandbox box;
  start_failure failure{exec_step, 0};
  pid_t pid = -1;
  if (request.sandbox != 0) {
    keep_sanitizer_options();
    if (!start_sandbox(request, limit_file_size, in, program_out, err_pipe[1], status[1], box, failure)) {
      keeper_reply(link, sandbox_failed, failure.error, -1, failure.step);
      _exit(1);
    }
    pid = box.init;  // until the program is known
  } else {
    pid = fork();
    if (pid == 0) {
      setpgid(0, request.group);
      exec_child(request, limit_file_size, in, program_out, err_pipe[1], status[1]);
    }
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
  // group (or made its session) before the caller learns its pid and may
  // signal the group. In a sandbox the init has closed its copy once it
  // has forked the program, which it does not reap until asked.
  ssize_t got;
  do {
    got = read(status[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(status[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    kill(pid, SIGKILL);  // an init waits for its program
    waitpid(pid, nullptr, 0);
    keeper_reply(link, failure.step == exec_step ? exec_failed : sandbox_failed, failure.error, -1,
                 failure.step);
    _exit(1);
  }
  const pid_t top = request.sandbox != 0 ? box.init : getpid();
  if (request.sandbox != 0) pid = sandboxed_program(box);
  const int pidfd = pid < 0 ? -1 : open_pidfd(pid);
  if (pidfd < 0) {
    const int e = pid < 0 ? ESRCH : errno;
    if (pid >= 0) kill(pid, SIGKILL);
    if (request.sandbox != 0) {
      end_reply ignored{};
      finish_sandbox(box, ignored);
    } else {
      waitpid(pid, nullptr, 0);
    }
    keeper_reply(link, pidfd_failed, e, -1);
    _exit(1);
  }
  keeper_state k{&request, pid, request.group == 0 || request.sandbox != 0, stop_reason::none, top};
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
      if (request.sandbox != 0) {
        await_cleared(box);
      } else {
        clear_tree(k);
      }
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
  if (request.sandbox != 0) {
    finish_sandbox(box, reply);
  } else {
    while (wait4(pid, &reply.status, 0, &reply.usage) < 0 && errno == EINTR) {
    }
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
}  // namespace proc::detail
