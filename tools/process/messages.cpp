// The messages' socket calls; see messages.h.
#include "messages.h"

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace proc::detail {

// Carries each message in a single socket call, with open descriptors attached when there are any,
// and reports failure by return value instead of throwing. The buffers are static, so a forked
// child can use them without allocating.
char argv_storage[sizeof(spawn_request) + max_strings_bytes];
// Room for the path, max_args arguments and the null pointer that exec needs at the end.
char* argv_buffer[max_args + 2];

const char* step_text(int step) {
  static const char* const texts[] = {
      "start the program", "make its namespaces", "map its user", "make its root",
      "mount the system's libraries", "mount the program", "mount its devices",
      "mount a /proc of its own", "mount its /tmp", "enter its root", "drop its privileges"};
  return step >= 0 && step < static_cast<int>(sizeof texts / sizeof texts[0]) ? texts[step] : "?";
}

int open_pidfd(pid_t pid) {
  // Called through syscall(): this glibc's <sys/pidfd.h> lacks C linkage for C++.
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

int send_message(int socket, const void* data, std::size_t size, const int* fds, int n_fds) {
  iovec iov{const_cast<void*>(data), size};
  // Sized for request_fds descriptors, so n_fds must not exceed that.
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
    // The length leaves out the tail padding that CMSG_SPACE counts: three descriptors on 64-bit
    // Linux give 28 against 32.
    c->cmsg_len = CMSG_LEN(n_fds * sizeof(int));
    std::memcpy(CMSG_DATA(c), fds, n_fds * sizeof(int));
  }
  ssize_t sent;
  do {
    // With MSG_NOSIGNAL a vanished peer yields EPIPE, not a fatal SIGPIPE.
    sent = sendmsg(socket, &msg, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return errno;
  return static_cast<std::size_t>(sent) == size ? 0 : EMSGSIZE;
}

bool receive_exactly(int socket, void* data, std::size_t size) {
  ssize_t got;
  do {
    // MSG_TRUNC returns a datagram's full length, so an overlong one fails the size check too.
    got = recv(socket, data, size, MSG_TRUNC);
  } while (got < 0 && errno == EINTR);
  return got >= 0 && static_cast<std::size_t>(got) == size;
}
}  // namespace proc::detail
