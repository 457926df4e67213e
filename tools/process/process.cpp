// Child processes; see process.h.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

child spawn(const command& cmd, const spawn_options& options) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(cmd.path.c_str()));
  for (const std::string& a : cmd.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Whole seconds, past the limit: the caller decides on the exact CPU time.
  const rlim_t cpu_soft = static_cast<rlim_t>(std::floor(options.cpu_limit_seconds)) + 1;
  fd_pair status = make_pipe();
  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close_fd(status.read);
    close_fd(status.write);
    fail("fork", e);
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec: the caller may have threads.
    setpgid(0, options.group);
    struct sigaction action {};
    action.sa_handler = options.ignore_sigpipe ? SIG_IGN : SIG_DFL;
    sigaction(SIGPIPE, &action, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.cpu_limit_seconds > 0) {
      const rlimit cpu{cpu_soft, cpu_soft + 1};
      setrlimit(RLIMIT_CPU, &cpu);
    }
    int err = open(options.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err >= 0 && dup2(options.in, 0) >= 0 && dup2(options.out, 1) >= 0 && dup2(err, 2) >= 0) {
      execv(cmd.path.c_str(), argv.data());
    }
    int e = errno;
    (void)!write(status.write, &e, sizeof e);
    _exit(127);
  }
  // Also here: the parent may kill the group before the child has joined it.
  setpgid(pid, options.group == 0 ? pid : options.group);
  close_fd(status.write);
  int e = 0;
  ssize_t got;
  do {
    got = read(status.read, &e, sizeof e);
  } while (got < 0 && errno == EINTR);
  close_fd(status.read);
  if (got == static_cast<ssize_t>(sizeof e)) {
    waitpid(pid, nullptr, 0);
    fail("cannot run " + cmd.path, e);
  }
  child c;
  c.pid = pid;
  // Called through syscall(): this glibc's <sys/pidfd.h> lacks C linkage for C++.
  c.pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (c.pidfd < 0) {
    e = errno;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fail("pidfd_open", e);
  }
  return c;
}

void reap(child& c, process_end& end) {
  int status = 0;
  rusage usage{};
  while (wait4(c.pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  c.reaped = true;
  close_fd(c.pidfd);
  if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  } else {
    end.exit_code = WEXITSTATUS(status);
  }
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  end.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  end.peak_kib = usage.ru_maxrss;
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
