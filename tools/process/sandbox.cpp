// The sandbox; see sandbox.h.
#include "sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "keeper.h"

namespace proc::detail {

namespace {

// Where the init builds the new root: a folder of the old root that it
// mounts over, in its own mount namespace only.
constexpr char root[] = "/tmp";

// The system's library folders, as folders (mounted read-only) or as the
// links of a merged /usr.
constexpr const char* library_folders[] = {"/usr/lib", "/usr/lib32", "/usr/lib64", "/usr/libx32",
                                           "/lib",     "/lib32",     "/lib64",     "/libx32"};
constexpr const char* devices[] = {"/dev/null", "/dev/zero", "/dev/urandom"};

char path_buffer[4096 + sizeof root];
char link_buffer[4096];

// root + `path` in path_buffer; false when it does not fit.
bool in_root(const char* path) {
  std::size_t n = 0;
  for (const char* p = root; *p != '\0'; ++p) path_buffer[n++] = *p;
  for (const char* p = path; *p != '\0'; ++p) {
    if (n + 1 >= sizeof path_buffer) return false;
    path_buffer[n++] = *p;
  }
  path_buffer[n] = '\0';
  return true;
}

// Makes the folders above the last '/' of path_buffer, below the root.
bool make_parents() {
  for (char* p = path_buffer + sizeof root; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    const bool made = mkdir(path_buffer, 0755) == 0 || errno == EEXIST;
    *p = '/';
    if (!made) return false;
  }
  return true;
}

// An empty file or folder at path_buffer, with its parents.
bool make_mount_point(bool folder) {
  if (!make_parents()) return false;
  if (folder) return mkdir(path_buffer, 0755) == 0 || errno == EEXIST;
  const int fd = open(path_buffer, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Binds `from` on path_buffer and makes the bind read-only. A bind made in
// a user namespace keeps the flags of the mount it copies, which only may be
// added to: they are read back and kept.
bool bind_read_only(const char* from) {
  if (mount(from, path_buffer, nullptr, MS_BIND, nullptr) != 0) return false;
  struct statvfs st {};
  if (statvfs(path_buffer, &st) != 0) return false;
  unsigned long flags = MS_BIND | MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV;
  if ((st.f_flag & ST_NOEXEC) != 0) flags |= MS_NOEXEC;
  if ((st.f_flag & ST_NOATIME) != 0) flags |= MS_NOATIME;
  if ((st.f_flag & ST_NODIRATIME) != 0) flags |= MS_NODIRATIME;
  if ((st.f_flag & ST_RELATIME) != 0) flags |= MS_RELATIME;
  if ((st.f_flag & (ST_NOATIME | ST_RELATIME)) == 0) flags |= MS_STRICTATIME;
  return mount(nullptr, path_buffer, nullptr, flags, nullptr) == 0;
}

[[noreturn]] void fail_step(int status, int step) {
  const start_failure f{step, errno};
  (void)!write(status, &f, sizeof f);
  _exit(127);
}

// "/proc/self/fd/N" for the binary's descriptor.
void fd_path(char* out, int fd) {
  const char prefix[] = "/proc/self/fd/";
  int n = 0;
  for (const char* p = prefix; *p != '\0'; ++p) out[n++] = *p;
  char digits[16];
  int d = 0;
  for (unsigned v = static_cast<unsigned>(fd); d == 0 || v > 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
  while (d > 0) out[n++] = digits[--d];
  out[n] = '\0';
}

// The root as sandbox.h describes it, entered; the init's working folder
// is then its /tmp. `binary` is the program's, opened before (-1 for a probe).
void build_root(int binary, int status) {
  struct stat binary_stat {};
  if (binary >= 0 && (fstat(binary, &binary_stat) != 0 || !S_ISREG(binary_stat.st_mode))) {
    errno = EACCES;  // as exec says of anything but a file
    fail_step(status, exec_step);
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail_step(status, root_step);
  if (mount("tmpfs", root, "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,nr_inodes=1024,mode=0755") != 0) {
    fail_step(status, root_step);
  }
  for (const char* folder : library_folders) {
    struct stat st {};
    if (lstat(folder, &st) != 0) continue;
    if (!in_root(folder)) fail_step(status, library_step);
    if (S_ISLNK(st.st_mode)) {
      const ssize_t n = readlink(folder, link_buffer, sizeof link_buffer - 1);
      if (n < 0) fail_step(status, library_step);
      link_buffer[n] = '\0';
      if (!make_parents() || symlink(link_buffer, path_buffer) != 0) fail_step(status, library_step);
    } else if (S_ISDIR(st.st_mode)) {
      if (!make_mount_point(true) || !bind_read_only(folder)) fail_step(status, library_step);
    }
  }
  // Before the binary: one that lives below /tmp is found there.
  if (!in_root("/tmp") || !make_mount_point(true) ||
      mount("tmpfs", path_buffer, "tmpfs", MS_NOSUID | MS_NODEV,
            "size=16m,nr_inodes=4096,mode=1777") != 0) {
    fail_step(status, tmp_step);
  }
  static_assert(sandbox_tmp_mib == 16, "the size in the mount options above");
  if (binary >= 0) {
    char from[32];
    fd_path(from, binary);
    if (!in_root(argv_buffer[0])) fail_step(status, binary_step);
    // A binary on a library folder's path is already there, read-only.
    struct stat st {};
    if (stat(path_buffer, &st) != 0) {
      if (!make_mount_point(false) || !bind_read_only(from)) fail_step(status, binary_step);
    }
    close(binary);
  }
  for (const char* device : devices) {
    if (!in_root(device) || !make_mount_point(false) ||
        mount(device, path_buffer, nullptr, MS_BIND, nullptr) != 0) {
      fail_step(status, device_step);
    }
  }
  if (!in_root("/proc") || !make_mount_point(true) ||
      mount("proc", path_buffer, "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
    fail_step(status, proc_step);
  }
  if (mount(nullptr, root, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    fail_step(status, root_step);
  }
  // The old root goes under the new one and is then detached from it.
  if (chdir(root) != 0 || syscall(SYS_pivot_root, ".", ".") != 0 || umount2(".", MNT_DETACH) != 0 ||
      chdir("/tmp") != 0) {
    fail_step(status, pivot_step);
  }
}

// In the program, before exec: the inside user, with no capability and no
// way to gain one.
void drop_privileges(int status) {
  for (int cap = 0; cap <= 63; ++cap) {
    if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EINVAL) fail_step(status, privileges_step);
  }
  if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0) fail_step(status, privileges_step);
  // Allowed only when a root caller wrote the group map; otherwise the
  // kernel has denied setgroups and the list is the caller's, unmapped.
  if (setgroups(0, nullptr) != 0 && errno != EPERM) fail_step(status, privileges_step);
  if (setresgid(sandbox_id, sandbox_id, sandbox_id) != 0 || setresuid(sandbox_id, sandbox_id, sandbox_id) != 0) {
    fail_step(status, privileges_step);
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capset, &header, none) != 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    fail_step(status, privileges_step);
  }
}

pid_t others[1024];

// PID 1 of the namespace: see sandbox.h.
[[noreturn]] void run_init(const spawn_request& request, bool limit_file_size, int in, int out, int err,
                           int status, int control) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  prctl(PR_SET_DUMPABLE, 0);
  prctl(PR_SET_NAME, "sandbox-init");
  char go = 0;
  if (!receive_exactly(control, &go, 1)) _exit(1);  // the keeper could not map the user
  // The binary first, as the caller may reach it (its folder may be the
  // caller's alone), and before the new root covers the folder it may live
  // in. A probe starts none.
  const int binary = request.probe != 0 ? -1 : open(argv_buffer[0], O_PATH | O_CLOEXEC);
  if (binary < 0 && request.probe == 0) fail_step(status, exec_step);
  // Files made on the new root's tmpfs need an owner mapped inside.
  setfsgid(sandbox_id);
  setfsuid(sandbox_id);
  build_root(binary, status);
  const pid_t program = fork();
  if (program == 0) {
    setsid();
    drop_privileges(status);
    exec_child(request, limit_file_size, in, out, err, status);
  }
  if (program < 0) fail_step(status, exec_step);
  // Nothing of the keeper's stays open here: its copy of a relayed output's
  // pipe, say, would hold the reader's end of file back until the init exits.
  const unsigned keep = static_cast<unsigned>(control);
  if (keep > 3) close_range(3, keep - 1, 0);
  close_range(keep + 1, ~0u, 0);
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(program), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  // Everything else goes: killed, and reaped by its pid, so that the
  // program stays unreaped.
  for (;;) {
    kill(-1, SIGKILL);
    const int n = children_of(1, others, 1024);
    int left = 0;
    for (int i = 0; i < n; ++i) {
      if (others[i] == program) continue;
      ++left;
      while (waitpid(others[i], nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    if (left == 0) break;
  }
  const char cleared = 'c';
  send_message(control, &cleared, 1, nullptr, 0);
  char ask = 0;
  if (!receive_exactly(control, &ask, 1)) _exit(1);
  end_reply reply{};
  while (wait4(program, &reply.status, 0, &reply.usage) < 0 && errno == EINTR) {
  }
  send_message(control, &reply, sizeof reply, nullptr, 0);
  _exit(0);
}

// "/proc/PID/<tail>" into path_buffer (the keeper's own /proc).
void keeper_proc_path(pid_t pid, const char* tail) {
  char digits[16];
  int d = 0;
  for (unsigned v = static_cast<unsigned>(pid); d == 0 || v > 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
  int n = 0;
  for (const char* p = "/proc/"; *p != '\0'; ++p) path_buffer[n++] = *p;
  while (d > 0) path_buffer[n++] = digits[--d];
  path_buffer[n++] = '/';
  for (const char* p = tail; *p != '\0'; ++p) path_buffer[n++] = *p;
  path_buffer[n] = '\0';
}

bool write_proc(pid_t pid, const char* tail, const char* text, std::size_t size) {
  keeper_proc_path(pid, tail);
  const int fd = open(path_buffer, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text, size) == static_cast<ssize_t>(size);
  close(fd);
  return written;
}

// "<inside> <outside> 1\n" into `out`; its length.
std::size_t map_line(char* out, unsigned outside) {
  std::size_t n = 0;
  auto number = [&](unsigned v) {
    char digits[16];
    int d = 0;
    for (; d == 0 || v > 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) out[n++] = digits[--d];
  };
  number(sandbox_id);
  out[n++] = ' ';
  number(outside);
  for (const char* p = " 1\n"; *p != '\0'; ++p) out[n++] = *p;
  return n;
}

}  // namespace

bool start_sandbox(const spawn_request& request, bool limit_file_size, int in, int out, int err,
                   int status, sandbox& box, start_failure& failure) {
  int control[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, control) != 0) {
    failure = {namespaces_step, errno};
    return false;
  }
  const long pid = syscall(SYS_clone, CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC |
                                          CLONE_NEWUTS | CLONE_NEWNS | SIGCHLD,
                           nullptr, nullptr, nullptr, nullptr);
  if (pid == 0) {
    close(control[0]);
    run_init(request, limit_file_size, in, out, err, status, control[1]);
  }
  const int clone_error = errno;
  close(control[1]);
  if (pid < 0) {
    close(control[0]);
    failure = {namespaces_step, clone_error};
    return false;
  }
  box.init = static_cast<pid_t>(pid);
  box.control = control[0];
  char line[64];
  // A caller that is not root may map only its own ids, and its groups
  // only once setgroups is denied.
  const bool mapped = (geteuid() == 0 || write_proc(box.init, "setgroups", "deny", 4)) &&
                      write_proc(box.init, "uid_map", line, map_line(line, request.outside_uid)) &&
                      write_proc(box.init, "gid_map", line, map_line(line, request.outside_gid));
  const char go = 'g';
  if (!mapped || send_message(box.control, &go, 1, nullptr, 0) != 0) {
    failure = {user_step, errno};
    kill(box.init, SIGKILL);
    while (waitpid(box.init, nullptr, 0) < 0 && errno == EINTR) {
    }
    close(box.control);
    box = {};
    return false;
  }
  return true;
}

pid_t sandboxed_program(const sandbox& box) {
  pid_t first[1];
  return children_of(box.init, first, 1) == 1 ? first[0] : -1;
}

void await_cleared(const sandbox& box) {
  char cleared = 0;
  receive_exactly(box.control, &cleared, 1);
}

void finish_sandbox(sandbox& box, end_reply& reply) {
  const char ask = 'r';
  if (send_message(box.control, &ask, 1, nullptr, 0) != 0 ||
      !receive_exactly(box.control, &reply, sizeof reply)) {
    reply.status = SIGKILL;  // as wait reports a death by SIGKILL
  }
  kill(box.init, SIGKILL);
  while (waitpid(box.init, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(box.control);
  box = {};
}

}  // namespace proc::detail
