// The CPUs this process may use; see usable_cpus.h.
#include "verify/usable_cpus.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>

namespace runner {

namespace {

// A whole number of one or more digits, the whole of `text`; nullopt
// otherwise, and past what a long long holds.
std::optional<long long> whole(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<std::string> file_text(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The affinity mask's count; a mask of more CPUs than the first guess is
// asked for again with room, as sched_getaffinity wants a set at least as
// large as the kernel's.
int affinity_cpus() {
  for (int size = 1024; size <= (1 << 20); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    const std::size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    const int got = sched_getaffinity(0, bytes, set);
    const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    if (got == 0) return count;
    if (errno != EINVAL) break;
  }
  return 1;
}

}  // namespace

std::optional<std::string> cgroup_v2_path(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    if (line.substr(0, 3) == "0::" && line.size() > 3 && line[3] == '/') {
      return std::string(line.substr(3));
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return std::nullopt;
}

std::optional<int> quota_cpus(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::optional<long long> period = whole(text.substr(space + 1));
  if (!period || *period == 0) return std::nullopt;
  const std::optional<long long> quota = whole(text.substr(0, space));
  if (!quota) return std::nullopt;
  const long long cpus = std::max(1LL, (*quota + *period - 1) / *period);
  return static_cast<int>(std::min<long long>(cpus, std::numeric_limits<int>::max()));
}

int usable_cpus() {
  int cpus = std::max(1, affinity_cpus());
  const std::optional<std::string> self = file_text("/proc/self/cgroup");
  const std::optional<std::string> path = self ? cgroup_v2_path(*self) : std::nullopt;
  if (path) {
    // The group's own quota, when its folder is visible where cgroup v2 is
    // mounted; a quota of a parent group is not looked for.
    const std::string dir = "/sys/fs/cgroup" + (*path == "/" ? std::string() : *path);
    if (const std::optional<std::string> max = file_text(dir + "/cpu.max")) {
      if (const std::optional<int> quota = quota_cpus(*max)) cpus = std::min(cpus, *quota);
    }
  }
  return cpus;
}

}  // namespace runner
