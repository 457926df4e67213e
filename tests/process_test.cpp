// The process library (tools/process/process.h) through its spawner: a
// program's peak memory is its own however large the caller is; how runs end
// (status, signal, CPU and wall limits, standard streams, the signal set-up
// a program starts with); start errors as exceptions; process groups; that a
// program holds no descriptor but its three streams; many threads spawning
// at once; and that the spawner and the children go when the caller dies.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "interact.h"
#include "process.h"
#include "support/process.h"

namespace {

using proc::child;
using proc::close_fd;
using proc::command;
using proc::err_kept_bytes;
using proc::fd_pair;
using proc::kill_and_reap;
using proc::limited_run;
using proc::make_pipe;
using proc::memory_ceiling_room_mib;
using proc::memory_refused;
using proc::process_end;
using proc::reap;
using proc::run_limited;
using proc::slurp;
using proc::spawn;
using proc::start_spawner;
using proc::stop_reason;
using proc::temp_dir;
using proc::write_file;

namespace fs = std::filesystem;

constexpr long mib = 1024;  // in KiB

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(Spawn, PeakMemoryIsTheProgramsOwnHoweverLargeTheCallerIs) {
  start_spawner();  // while this process is small, as the tools do in main
  // 320 MiB, every page written and then read back, kept to the end.
  std::vector<char> block(std::size_t{320} << 20);
  for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i >> 12);
  ASSERT_GE(resident_kib(), 300 * mib);

  temp_dir dir("process_test");
  limited_run run = run_limited({"/bin/true", {}}, "/dev/null", dir.path / "out", 5, 60);
  EXPECT_EQ(run.end.exit_code, 0);
  EXPECT_GT(run.end.peak_kib, 0);
  EXPECT_LT(run.end.peak_kib, 20 * mib);

  // The rule the spawner is there for: forked from here, the same program
  // is charged this process's size.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/true", "/bin/true", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  EXPECT_GE(usage.ru_maxrss, 300 * mib);

  const volatile char* pages = block.data();
  long sum = 0;
  for (std::size_t i = 0; i < block.size(); i += 4096) sum += pages[i] != static_cast<char>(i >> 12);
  EXPECT_EQ(sum, 0);
}

TEST(Spawn, HowRunsEnd) {
  struct Case {
    const char* name;
    command cmd;
    std::string input;
    double cpu_limit;
    int exit_code, signal;
    std::string out, err;
  };
  const std::vector<Case> cases = {
      {"exit status", {"/bin/sh", {"-c", "exit 3"}}, "", 5, 3, 0, "", ""},
      {"signal", {"/bin/sh", {"-c", "kill -TERM $$"}}, "", 5, -1, SIGTERM, "", ""},
      {"streams", {"/bin/sh", {"-c", "cat; echo oops >&2"}}, "abc\n", 5, 0, 0, "abc\n", "oops\n"},
      {"arguments", {"/bin/sh", {"-c", "echo \"$1|$2\"", "sh", "a b", ""}}, "", 5, 0, 0,
       "a b|\n", ""},
      {"no core dumps", {"/bin/sh", {"-c", "ulimit -c"}}, "", 5, 0, 0, "0\n", ""},
      // The CPU limit in whole seconds, past the given one.
      {"CPU limit 0.5 s", {"/bin/sh", {"-c", "ulimit -t"}}, "", 0.5, 0, 0, "1\n", ""},
      {"CPU limit 2.5 s", {"/bin/sh", {"-c", "ulimit -t"}}, "", 2.5, 0, 0, "3\n", ""},
      {"no CPU limit", {"/bin/sh", {"-c", "ulimit -t"}}, "", 0, 0, 0, "unlimited\n", ""},
      // Nothing blocked or ignored, whatever the spawner does with signals.
      {"signals", {"/bin/grep", {"-E", "^Sig(Blk|Ign)", "/proc/self/status"}}, "", 5, 0, 0,
       "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n", ""},
      // The keeper stops a spinner at the limit, not at the kernel's second.
      {"CPU limit kill", {"/bin/sh", {"-c", "while :; do :; done"}}, "", 0.2, -1, SIGKILL, "", ""},
      // Every program's stack as judges give it.
      {"unlimited stack", {"/bin/sh", {"-c", "ulimit -s"}}, "", 5, 0, 0, "unlimited\n", ""},
  };
  temp_dir dir("process_test");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.path / "in", c.input);
    limited_run run = run_limited(c.cmd, dir.path / "in", dir.path / "out", c.cpu_limit, 120);
    EXPECT_FALSE(run.wall_killed);
    EXPECT_EQ(run.end.exit_code, c.exit_code);
    EXPECT_EQ(run.end.signal, c.signal);
    EXPECT_EQ(slurp(dir.path / "out"), c.out);
    EXPECT_EQ(run.end.err, c.err);
    if (c.signal == SIGKILL) {
      EXPECT_EQ(run.end.stopped, stop_reason::time);
      EXPECT_GT(run.end.cpu_seconds, 0.2);
      EXPECT_LT(run.end.cpu_seconds, 0.9);  // RLIMIT_CPU would have said 1 s
    }
  }
}

// A stack limit only on request, through the tests' runs as well: they
// start through the spawner like every other program.
TEST(Spawn, StackLimitOnRequest) {
  const command limit{"/bin/sh", {"-c", "ulimit -s; ulimit -Hs"}};
  EXPECT_EQ(run_program(limit.path, limit.args, {.input = "", .stack_limit_mib = 1}).out, "1024\n1024\n");
  EXPECT_EQ(run_program(limit.path, limit.args).out, "unlimited\nunlimited\n");
}

bool ends_within_a_minute(int pidfd) {
  pollfd p{pidfd, POLLIN, 0};
  return poll(&p, 1, 60'000) == 1;
}

TEST(Spawn, WallLimitKillsTheGroup) {
  temp_dir dir("process_test");
  limited_run run = run_limited({"/bin/sh", {"-c", "sleep 300 & echo $!; wait"}}, "/dev/null",
                                dir.path / "out", 5, 0.5);
  EXPECT_TRUE(run.wall_killed);
  EXPECT_EQ(run.end.signal, SIGKILL);
  // The shell's child went with it: gone already, or going.
  const pid_t sleeper = std::stoi(slurp(dir.path / "out"));
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, sleeper, 0));
  if (pidfd >= 0) {
    EXPECT_TRUE(ends_within_a_minute(pidfd));
    close(pidfd);
  }
}

// Only the child holds the pipe once this side has closed its ends, so it
// sees the end of its input.
TEST(Spawn, ThePipesEndsAreTheChildsAlone) {
  temp_dir dir("process_test");
  fd_pair in = make_pipe();
  int out = open((dir.path / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  child c = spawn({"/bin/cat", {}}, {.in = in.read, .out = out,
                                    .err_path = (dir.path / "err").string()});
  ASSERT_EQ(write(in.write, "x\n", 2), 2);
  for (int* fd : {&in.read, &in.write, &out}) close_fd(*fd);
  EXPECT_TRUE(ends_within_a_minute(c.pidfd));
  process_end end;
  kill_and_reap(c, end);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(slurp(dir.path / "out"), "x\n");
}

TEST(Spawn, SigpipeIgnoredOnRequest) {
  for (bool ignore : {false, true}) {
    fd_pair out = make_pipe();
    close_fd(out.read);  // `yes` writes to a pipe nobody reads
    int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    temp_dir dir("process_test");
    child c = spawn({"/usr/bin/yes", {}}, {.in = in, .out = out.write,
                                           .err_path = (dir.path / "err").string(),
                                           .ignore_sigpipe = ignore});
    close_fd(in);
    close_fd(out.write);
    process_end end;
    reap(c, end);
    if (ignore) {
      EXPECT_EQ(end.signal, 0);
      EXPECT_EQ(end.exit_code, 1);  // the write error instead
    } else {
      EXPECT_EQ(end.signal, SIGPIPE);
    }
  }
}

TEST(Spawn, StartErrorsAreExceptions) {
  temp_dir dir("process_test");
  const std::string plain = (dir.path / "plain").string();
  write_file(plain, "not a program\n");
  struct Case {
    command cmd;
    std::string err_path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"/no/such/program", {}}, (dir.path / "err").string(), "cannot run /no/such/program: "},
      {{dir.path.string(), {}}, (dir.path / "err").string(), "cannot run " + dir.path.string()},
      {{plain, {}}, (dir.path / "err").string(), "cannot run " + plain + ": "},
      {{"/bin/true", {}}, "/no/such/dir/err", "cannot write /no/such/dir/err: "},
      {{"/bin/true", std::vector<std::string>(2000, "x")}, (dir.path / "err").string(),
       "cannot run /bin/true: "},
  };
  for (const Case& c : cases) {
    int in = open("/dev/null", O_RDONLY | O_CLOEXEC), out = open("/dev/null", O_WRONLY | O_CLOEXEC);
    try {
      child started = spawn(c.cmd, {.in = in, .out = out, .err_path = c.err_path});
      ADD_FAILURE() << c.cmd.path << " started";
      process_end ignored;
      kill_and_reap(started, ignored);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    close_fd(in);
    close_fd(out);
  }
  // Nothing was left behind: the next start works.
  EXPECT_EQ(run_limited({"/bin/true", {}}, "/dev/null", dir.path / "out", 5, 60).end.exit_code, 0);
}

std::set<std::string> descriptors_of(pid_t pid) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// The descriptors of a program once its start-up is over: `sleep` opens
// and closes files of its own (its locale) just after exec, and a leaked
// descriptor would stay, so a few looks within a minute tell the two apart.
std::set<std::string> settled_descriptors(pid_t pid) {
  const std::set<std::string> streams = {"0", "1", "2"};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::set<std::string> names = descriptors_of(pid);
  while (names != streams && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    names = descriptors_of(pid);
  }
  return names;
}

TEST(Spawn, GroupsAndDescriptors) {
  temp_dir dir("process_test");
  fd_pair a_in = make_pipe(), a_out = make_pipe();
  child a = spawn({"/bin/sleep", {"300"}}, {.in = a_in.read, .out = a_out.write,
                                           .err_path = (dir.path / "a.err").string()});
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  child b = spawn({"/bin/sleep", {"300"}}, {.in = null, .out = null,
                                           .err_path = (dir.path / "b.err").string(),
                                           .group = a.pid});
  close_fd(null);
  EXPECT_EQ(getpgid(a.pid), a.pid);
  EXPECT_EQ(getpgid(b.pid), a.pid);
  // Each holds its three streams and nothing else: not the spawner's
  // socket, not its channel, not the other's pipes.
  const std::set<std::string> streams = {"0", "1", "2"};
  EXPECT_EQ(settled_descriptors(a.pid), streams);
  EXPECT_EQ(settled_descriptors(b.pid), streams);
  for (int* fd : {&a_in.read, &a_in.write, &a_out.read, &a_out.write}) close_fd(*fd);
  ASSERT_EQ(kill(-a.pid, SIGKILL), 0);
  process_end a_end, b_end;
  reap(a, a_end);
  reap(b, b_end);
  EXPECT_EQ(a_end.signal, SIGKILL);
  EXPECT_EQ(b_end.signal, SIGKILL);
  EXPECT_EQ(a.pidfd, -1);
  EXPECT_EQ(a.channel, -1);
}

TEST(Spawn, ManyThreadsAtOnce) {
  temp_dir dir("process_test");
  constexpr int threads = 4, runs = 25;
  std::vector<std::string> wrong(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int r = 0; r < runs; ++r) {
        const std::string tag = std::to_string(t) + "." + std::to_string(r);
        const fs::path out = dir.path / ("out" + tag);
        limited_run run = run_limited({"/bin/sh", {"-c", "echo $1; exit $2", "sh", tag,
                                                   std::to_string(r)}},
                                      "/dev/null", out, 5, 60);
        if (slurp(out) != tag + "\n" || run.end.exit_code != r) wrong[t] += tag + " ";
      }
    });
  }
  for (std::thread& t : pool) t.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(wrong[t], "") << "thread " << t;
}

// A pid that still names a process of `program` (a pid taken since by
// another program does not count).
bool still_running(pid_t pid, const std::string& program) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return cmdline.find(program) != std::string::npos;
}

// The limits as the keeper holds them, on the hostile stand-ins: each is
// stopped (or refused) and says so, within the bounds the limits set.
TEST(Limits, MemoryOutputAndStandardError) {
  SKIP_WITHOUT_SANDBOX();  // an interactive run's program is sandboxed
  temp_dir dir("process_test");
  const fs::path out = dir.path / "out";
  {
    SCOPED_TRACE("a hog touching 3 GiB, 64 MiB allowed");
    const limited_run r = run_limited({program_path("standin_hog"), {}}, "/dev/null", out, 20, 60,
                                      {.memory_mib = 64});
    EXPECT_EQ(r.end.stopped, stop_reason::memory) << r.end.err;
    EXPECT_EQ(r.end.signal, SIGKILL);
    // Stopped by the watchdog within its ceiling, long before 3 GiB. (The
    // kernel's peak may lag a little behind the resident size it saw.)
    EXPECT_GT(r.end.peak_kib, 56 * mib);
    EXPECT_LE(r.end.peak_kib, (64 + memory_ceiling_room_mib) * mib);
    EXPECT_EQ(slurp(out), "");
  }
  {
    SCOPED_TRACE("3 GiB asked for at once, 64 MiB allowed");
    const limited_run r = run_limited({program_path("standin_hog"), {"once"}}, "/dev/null", out, 20,
                                      60, {.memory_mib = 64});
#if defined(__SANITIZE_ADDRESS__)
    // No ceiling under the sanitizers: the watchdog stops it as it touches.
    EXPECT_EQ(r.end.stopped, stop_reason::memory) << r.end.err;
#else
    EXPECT_EQ(r.end.stopped, stop_reason::none);
    EXPECT_TRUE(memory_refused(r.end)) << r.end.signal << " " << r.end.err;
    EXPECT_LT(r.end.peak_kib, 64 * mib);
#endif
  }
  {
    SCOPED_TRACE("an output flood of 1 GiB to a file, 1 MiB allowed");
    const limited_run r = run_limited({program_path("standin_flood"), {}}, "/dev/null", out, 20, 60,
                                      {.output_mib = 1});
    EXPECT_EQ(r.end.stopped, stop_reason::output);
    EXPECT_EQ(r.end.signal, SIGXFSZ);
    // One byte past the limit is what tells that the limit was passed.
    EXPECT_EQ(fs::file_size(out), (std::uintmax_t{1} << 20) + 1);
  }
  {
    SCOPED_TRACE("exactly the limit is within it");
    // Shell scripts need more of the machine than a sandbox holds.
    const limited_run r = run_limited({"/bin/sh", {"-c", "head -c 1048576 /dev/zero"}}, "/dev/null",
                                      out, 20, 60, {.output_mib = 1, .sandbox = false});
    EXPECT_EQ(r.end.stopped, stop_reason::none);
    EXPECT_EQ(r.end.exit_code, 0);
  }
  {
    SCOPED_TRACE("64 MiB to standard error, then the answer");
    const limited_run r =
        run_limited({program_path("standin_err_flood"), {}}, "/dev/null", out, 20, 60, {});
    EXPECT_EQ(r.end.exit_code, 0);
    EXPECT_EQ(r.end.stopped, stop_reason::none);
    EXPECT_EQ(slurp(out), "0\n");
    EXPECT_EQ(r.end.err, std::string(err_kept_bytes, 'e'));
  }
  {
    SCOPED_TRACE("a flood through the pipe of an interactive run, 1 MiB allowed");
    const interact::outcome i = interact::run({program_path("standin_flood"), {}},
                                              {"/bin/sh", {"-c", "cat > /dev/null; exit 42"}}, 60,
                                              interact::verdict_channel::exit_status,
                                              {.output_mib = 1});
    EXPECT_EQ(i.program.stopped, stop_reason::output);
    EXPECT_EQ(i.program.signal, SIGKILL);
    EXPECT_FALSE(i.timed_out);
  }
  {
    SCOPED_TRACE("a dialogue within the limit passes through whole");
    const interact::outcome i =
        interact::run({"/bin/sh", {"-c", "head -c 100000 /dev/zero; echo"}},
                      {"/bin/sh", {"-c", "test \"$(wc -c)\" = 100001 && exit 42; exit 43"}}, 60,
                      interact::verdict_channel::exit_status, {.output_mib = 1, .sandbox = false});
    EXPECT_EQ(i.program.stopped, stop_reason::none);
    EXPECT_EQ(i.program.exit_code, 0);
    EXPECT_EQ(i.report.verdict, interact::verdict::accepted);
  }
  {
    SCOPED_TRACE("a judge that accepts and ends first takes nothing of the program with it");
    const interact::outcome i =
        interact::run({"/bin/sh", {"-c", "echo answer; sleep 0.5; exit 7"}},
                      {"/bin/sh", {"-c", "read x; exit 42"}}, 60,
                      interact::verdict_channel::exit_status, {.output_mib = 1, .sandbox = false});
    EXPECT_EQ(i.report.verdict, interact::verdict::accepted);
    EXPECT_EQ(i.program.signal, 0);
    EXPECT_EQ(i.program.exit_code, 7);
  }
}

// Whatever a program forks ends with the run: children in its group, and
// grandchildren in a session of their own whose parent has gone.
TEST(Limits, NoProcessOutlivesItsRun) {
  temp_dir dir("process_test");
  // A child and its grandchild are alive together for a moment: fewer of
  // them, so the run stays within max_processes.
  for (const auto& [mode, n] : {std::pair{"group", 50}, std::pair{"session", 25}}) {
    SCOPED_TRACE(mode);
    const fs::path pids = dir.path / (std::string(mode) + ".pids");
    const limited_run r =
        run_limited({program_path("standin_forks"), {std::to_string(n), pids.string(), mode}},
                    "/dev/null", dir.path / "out", 20, 60);
    EXPECT_EQ(r.end.exit_code, 0) << r.end.err << static_cast<int>(r.end.stopped);
    EXPECT_EQ(slurp(dir.path / "out"), "0\n");
    std::istringstream list(slurp(pids));
    int count = 0, left = 0;
    for (pid_t pid; list >> pid; ++count) left += still_running(pid, "standin_forks");
    EXPECT_EQ(count, n);
    EXPECT_EQ(left, 0) << "processes outlived their run";
  }
  // Past max_processes at once the run is stopped, and its processes go.
  const limited_run r = run_limited(
      {"/bin/sh", {"-c", "i=0; while [ $i -lt 100 ]; do sleep 300 & i=$((i+1)); done; wait"}},
      "/dev/null", dir.path / "out", 20, 60);
  EXPECT_EQ(r.end.stopped, stop_reason::processes);
  EXPECT_FALSE(r.wall_killed);
  // A test's run is not counted (it may be a runner, with runs of its own):
  // as many processes at once end on their own.
  const run_result t = run_program(
      "/bin/sh", {"-c", "i=0; while [ $i -lt 100 ]; do sleep 1 & i=$((i+1)); done; wait; echo done"});
  EXPECT_EQ(t.signal, 0);
  EXPECT_EQ(t.out, "done\n");
}

// Parent pids of every process, from /proc/PID/stat.
std::vector<std::pair<pid_t, pid_t>> processes() {
  std::vector<std::pair<pid_t, pid_t>> out;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat;
    try {
      std::ifstream in(e.path() / "stat");
      stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
      continue;  // it ended while being read
    }
    std::size_t close = stat.rfind(')');  // the name in parentheses may hold anything
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    out.push_back({std::stoi(name), parent});
  }
  return out;
}

std::vector<pid_t> descendants(pid_t root) {
  std::vector<pid_t> found = {root};
  const auto all = processes();
  for (std::size_t k = 0; k < found.size(); ++k) {
    for (auto [pid, parent] : all) {
      if (parent == found[k]) found.push_back(pid);
    }
  }
  found.erase(found.begin());
  return found;
}

// `interact` starts a spawner of its own; killed, it must take the spawner
// and both children with it.
TEST(Spawn, SpawnerAndChildrenEndWithTheCaller) {
  SKIP_WITHOUT_SANDBOX();  // interact sandboxes its program
  temp_dir dir("process_test");
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  child caller = spawn({program_path("interact"),
                        {"--time-limit=600", "/bin/sleep", "600", "--", "/bin/sh", "-c",
                         "sleep 600", "judge"}},
                       {.in = null, .out = null, .err_path = (dir.path / "err").string()});
  close_fd(null);
  // Its spawner, the program and the judge (and the judge's sleep).
  std::vector<int> pidfds;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<pid_t> found;
  while ((found = descendants(caller.pid)).size() < 3 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GE(found.size(), 3u);
  for (pid_t pid : found) {
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) pidfds.push_back(fd);
  }
  process_end end;
  kill_and_reap(caller, end);
  EXPECT_EQ(end.signal, SIGKILL);
  for (int fd : pidfds) {
    EXPECT_TRUE(ends_within_a_minute(fd)) << "a process outlived its caller";
    close(fd);
  }
}

}  // namespace
