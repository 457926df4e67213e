// The interaction runner; see interact.h.
#include "interact.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using clock_type = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

struct fd_pair {
  int read = -1, write = -1;
};

fd_pair make_pipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe", errno);
  return {fds[0], fds[1]};
}

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// A started child: its pid and a pidfd that becomes readable when it exits.
struct child {
  pid_t pid = -1;
  int pidfd = -1;
  bool reaped = false;
};

// Forks and execs `cmd` with stdin `in`, stdout `out` and stderr to the file
// `err_path`, in process group `group` (0: a new group that the child leads).
// Exec errors come back through a close-on-exec pipe, so a failed start is an
// exception, not a child that exits 127.
child spawn(const command& cmd, int in, int out, const std::string& err_path, bool ignore_sigpipe,
            pid_t group) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(cmd.path.c_str()));
  for (const std::string& a : cmd.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  fd_pair status = make_pipe();
  pid_t pid = fork();
  if (pid < 0) {
    int e = errno;
    close_fd(status.read);
    close_fd(status.write);
    fail("fork", e);
  }
  if (pid == 0) {
    setpgid(0, group);
    signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err >= 0 && dup2(in, 0) >= 0 && dup2(out, 1) >= 0 && dup2(err, 2) >= 0) {
      execv(cmd.path.c_str(), argv.data());
    }
    int e = errno;
    (void)!write(status.write, &e, sizeof e);
    _exit(127);
  }
  setpgid(pid, group == 0 ? pid : group);  // also here: the parent may kill the group first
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

judge_report read_report(const std::filesystem::path& path) {
  judge_report report;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t space = line.find(' ');
    std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "verdict") {
      report.verdict = value;
    } else if (key == "queries") {
      char* end = nullptr;
      long q = std::strtol(value.c_str(), &end, 10);
      report.queries = !value.empty() && *end == '\0' && q >= 0 ? q : -1;
    } else if (key == "error") {
      char* end = nullptr;
      long double e = std::strtold(value.c_str(), &end);
      if (!value.empty() && *end == '\0') report.error = e;
    } else if (key == "message") {
      report.message = value;
    }
  }
  return report;
}

// The temporary directory of one run, removed with everything in it.
struct temp_dir {
  std::filesystem::path path;
  temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "interact.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp", errno);
    path = pattern;
  }
  ~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

interaction interact(const command& program, const command& judge, double time_limit_seconds) {
  temp_dir dir;
  const std::filesystem::path result_path = dir.path / "result";
  command judge_cmd = judge;
  judge_cmd.args.push_back(result_path.string());

  interaction run;
  fd_pair to_judge = make_pipe();
  fd_pair to_program;
  child prog, jud;
  const clock_type::time_point start = clock_type::now();
  try {
    to_program = make_pipe();
    jud = spawn(judge_cmd, to_judge.read, to_program.write, (dir.path / "judge.err").string(),
                true, 0);
    prog = spawn(program, to_program.read, to_judge.write, (dir.path / "program.err").string(),
                 false, jud.pid);
  } catch (...) {
    kill_and_reap(jud, run.judge);
    for (int* fd : {&to_judge.read, &to_judge.write, &to_program.read, &to_program.write}) {
      close_fd(*fd);
    }
    throw;
  }
  // Only the children hold the pipes now, so each sees end of input when
  // the other exits.
  for (int* fd : {&to_judge.read, &to_judge.write, &to_program.read, &to_program.write}) {
    close_fd(*fd);
  }

  auto elapsed = [&] { return std::chrono::duration<double>(clock_type::now() - start).count(); };
  while (!prog.reaped || !jud.reaped) {
    const double left = time_limit_seconds - elapsed();  // a NaN limit is no time at all
    if (!(left > 0)) {
      run.timed_out = true;
      break;
    }
    pollfd fds[2] = {{prog.reaped ? -1 : prog.pidfd, POLLIN, 0},
                     {jud.reaped ? -1 : jud.pidfd, POLLIN, 0}};
    int ready = poll(fds, 2, static_cast<int>(std::min(std::ceil(left * 1000), 1e9)));
    if (ready < 0 && errno != EINTR) {
      int e = errno;
      kill(-jud.pid, SIGKILL);
      if (!prog.reaped) reap(prog, run.program);
      if (!jud.reaped) reap(jud, run.judge);
      fail("poll", e);
    }
    if (ready > 0 && fds[0].revents != 0) {
      reap(prog, run.program);
      run.program_wall_seconds = elapsed();
    }
    if (ready > 0 && fds[1].revents != 0) reap(jud, run.judge);
  }
  // Both in one signal: killed one by one, the second could see the first's
  // end of the pipe close and end on its own.
  if (run.timed_out) kill(-jud.pid, SIGKILL);
  if (!prog.reaped) {
    reap(prog, run.program);
    run.program_wall_seconds = elapsed();
  }
  if (!jud.reaped) reap(jud, run.judge);

  run.program.err = slurp(dir.path / "program.err");
  run.judge.err = slurp(dir.path / "judge.err");
  run.report = read_report(result_path);
  return run;
}
