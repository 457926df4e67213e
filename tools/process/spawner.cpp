// The spawner; see spawner.h and process.h.
#include "spawner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "keeper.h"
#include "messages.h"

namespace proc::detail {

namespace {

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
  const spawn_reply reply{stage, error, pid, exec_step};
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
  spawn_reply reply{fork_failed, fork_error, -1, exec_step};
  if (keeper > 0 && !receive_exactly(link[0], &reply, sizeof reply)) reply = {fork_failed, EAGAIN, -1, exec_step};
  if (reply.stage != started) {
    if (keeper > 0) waitpid(keeper, nullptr, 0);
    close(link[0]);
    reply.pid = -1;
    send_message(channel, &reply, sizeof reply, nullptr, 0);
    close(channel);
    return;
  }
  *free_slot = slot{reply.pid, keeper, link[0], channel, request.group == 0 || request.sandbox != 0,
                    false, false};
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

}  // namespace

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
}  // namespace proc::detail
