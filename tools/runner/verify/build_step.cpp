// The build step before a run; see build_step.h.
#include "verify/build_step.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "process.h"
#include "task/joined_source.h"

// Runs CMake as a child process to bring executables up to date, and finds those that lag behind
// their sources. Both build and configure go through run_cmake, which picks the executable with
// cmake_of, gathers stdout and stderr into one text and returns it with the exit status. After a
// failed build, first_error picks from that text the line worth showing, with failed_target adding
// the target when it can be found. build_folder and stale_warnings stand apart from run_cmake and
// work from the file system. A request to stop is read from proc::runs_stopped while the child
// runs.
extern char** environ;

namespace fs = std::filesystem;

namespace runner {

namespace {

// The cmake that configured `dir` (its cache's CMAKE_COMMAND), else the
// one on the PATH.
std::string cmake_of(const fs::path& dir) {
  std::ifstream cache(dir / "CMakeCache.txt");
  const std::string key = "CMAKE_COMMAND:INTERNAL=";
  // A missing cache leaves the stream failed, so the loop body does not run and the name "cmake"
  // is returned for the PATH search.
  for (std::string line; std::getline(cache, line);) {
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return "cmake";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The target whose object or link step a make or Ninja failure line
// names ("make[2]: *** [CMakeFiles/mex_scan.dir/build.make:76: ...] Error 1",
// "FAILED: CMakeFiles/mex_scan.dir/mex_scan.cpp.o"), or empty.
std::string failed_target(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.find("***") == std::string::npos && line.rfind("FAILED:", 0) != 0) continue;
    const std::size_t dir = line.find(".dir/");
    if (dir == std::string::npos) continue;
    // Searching backwards from ".dir/" takes the nearest "CMakeFiles/", whatever folders stand
    // before it on the line.
    const std::size_t from = line.rfind("CMakeFiles/", dir);
    if (from == std::string::npos) continue;
    // 11 is the length of "CMakeFiles/". In "FAILED: CMakeFiles/mex_scan.dir/mex_scan.cpp.o", from
    // is 8 and dir is 27, so 8 characters from position 19 are taken: "mex_scan".
    return line.substr(from + 11, dir - from - 11);
  }
  return "";
}

// Runs the cmake of `dir` with `words`, its output and status kept; stops
// it when every run is stopped. Throws std::runtime_error when it cannot
// start, and when it was stopped.
std::pair<int, std::string> run_cmake(const fs::path& dir, const std::vector<std::string>& words) {
  std::vector<std::string> args = {cmake_of(dir)};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change or go away until the spawn
  // is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  proc::fd_pair out = proc::make_pipe();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out.write, 1);
  posix_spawn_file_actions_adddup2(&files, out.write, 2);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  // Its own process group, with the signals the runner blocks unblocked:
  // the runner stops it on SIGINT and SIGTERM as it stops every run.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  // The mask, the default signals and the group set above take effect only through these flags.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int e = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  // The parent must drop its copy of the write end, or the read loop below would never see end of
  // file.
  proc::close_fd(out.write);
  if (e != 0) {
    proc::close_fd(out.read);
    // posix_spawnp returns the error number instead of setting errno, so e is what gets reported.
    proc::fail("cannot run " + args[0], e);
  }
  std::string output;
  bool stopped = false;
  for (;;) {
    // The flag makes SIGTERM go out once; the loop then keeps draining the pipe until the build's
    // processes close it.
    if (!stopped && proc::runs_stopped()) {
      stopped = true;
      // A negative pid addresses the whole process group, whose id is the child's pid, so the
      // compilers started under cmake get the signal too.
      kill(-pid, SIGTERM);
    }
    pollfd ready{out.read, POLLIN, 0};
    // The 100 ms timeout lets a stop be noticed while the build prints nothing. A timeout or EINTR
    // leaves revents at 0, which leads back to the top of the loop.
    if (poll(&ready, 1, 100) < 0 && errno != EINTR) break;
    if (ready.revents == 0) continue;
    char chunk[65536];
    const ssize_t got = read(out.read, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(chunk, static_cast<std::size_t>(got));
  }
  proc::close_fd(out.read);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Asked again because a stop may arrive after the loop's last look; the output of a stopped
  // build is not returned as a result.
  if (stopped || proc::runs_stopped()) throw std::runtime_error("the build was stopped");
  // An exit with 2 gives 2; death by signal 9 gives 128 + 9 = 137, so a killed cmake counts as
  // failed as well.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

}  // namespace

std::optional<fs::path> build_folder(const fs::path& bin) {
  fs::path folder = fs::absolute(bin).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "build/bin/"
  const fs::path dir = folder.parent_path();
  // For "build/bin" this tests build/CMakeCache.txt and returns the parent relative to the current
  // directory, "build".
  if (fs::exists(dir / "CMakeCache.txt")) return fs::proximate(dir);
  return std::nullopt;
}

std::string first_error(const std::string& output) {
  const std::vector<std::string> lines = lines_of(output);
  for (const std::string& line : lines) {
    if (line.find("error:") == std::string::npos && line.find("undefined reference") == std::string::npos) continue;
    // The target comes from the whole output, since make or Ninja names it on a different line
    // from the compiler's error.
    const std::string target = failed_target(lines);
    return line + (target.empty() ? "" : " (target " + target + ")");
  }
  // A failed configure: CMake's first error and the indented lines under it.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("CMake Error", 0) != 0) continue;
    std::string text = lines[k];
    for (std::size_t j = k + 1; j < lines.size() && j < k + 8; ++j) {
      // A blank line directly under the heading is passed over; a later one ends the message. At
      // most the 7 lines after the heading are joined to it, each without its indentation.
      if (lines[j].empty() && j > k + 1) break;
      const std::size_t start = lines[j].find_first_not_of(' ');
      if (start != std::string::npos) text.append(1, ' ').append(lines[j], start);
    }
    return text;
  }
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (!line->empty()) return *line;
  }
  return "no output";
}

void build(const fs::path& dir, const std::vector<std::string>& targets, int jobs) {
  std::vector<std::string> words = {"--build", dir.string(), "--parallel", std::to_string(jobs), "--target"};
  words.insert(words.end(), targets.begin(), targets.end());
  const auto [status, output] = run_cmake(dir, words);
  if (status != 0) {
    std::string command = "cmake --build " + dir.string() + " --target";
    for (const std::string& t : targets) command += " " + t;
    throw std::runtime_error("the build failed: " + first_error(output) + "; the whole output: " + command);
  }
}

// Only a non-zero status becomes false: a cmake that cannot start, or a stop, still throws out of
// run_cmake.
bool configure(const fs::path& dir) { return run_cmake(dir, {dir.string()}).first == 0; }

std::vector<std::string> stale_warnings(const fs::path& bin, const std::vector<std::string>& names) {
  std::vector<std::string> warnings;
  for (const std::string& name : names) {
    const fs::path binary = bin / name;
    std::error_code e;
    const fs::file_time_type built = fs::last_write_time(binary, e);
    // A binary that is not built yet has no time to compare, so it gets no warning here.
    if (e || !fs::exists(bin / "sources" / (name + ".txt"))) continue;
    std::vector<fs::path> files;
    try {
      files = join_sources(bin, name).files;
    } catch (const std::exception&) {
      continue;  // the files are not all there: the build would tell
    }
    for (const fs::path& file : files) {
      const fs::file_time_type changed = fs::last_write_time(file, e);
      if (!e && changed > built) {
        warnings.push_back(name + " (" + binary.string() + ") is older than its source " + file.string());
        // One newer source is enough, so each name gives at most one warning. Equal times do not
        // count as older.
        break;
      }
    }
  }
  return warnings;
}

}  // namespace runner
