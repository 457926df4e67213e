// How many CPUs this process may use, the default number of runs at once:
// its affinity mask's count (sched_getaffinity; `taskset -c 0,1` gives 2),
// and, where its own control group (cgroup v2, named by /proc/self/cgroup)
// sets a CPU quota in cpu.max, at most quota / period rounded up; at least 1.
// The machine's core count says nothing of either: a container or a
// taskset'ed shell sees every core of the host.
//
// O(length of the files read), once per run. The parsers take the files'
// text, so tests/usable_cpus_test.cpp tests them on made-up files; the
// whole under taskset by tests/runner_test.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runner {

// The CPUs this process may use, as above.
int usable_cpus();

// The process's cgroup v2 path from the text of /proc/self/cgroup (its line
// "0::/PATH"), nullopt when it has none (v1 only, or no such line).
std::optional<std::string> cgroup_v2_path(std::string_view proc_self_cgroup);

// The CPUs a cpu.max text ("QUOTA PERIOD", both in microseconds) allows,
// rounded up and at least 1; nullopt for "max PERIOD" (no quota) and for
// text that is not one of the two forms.
std::optional<int> quota_cpus(std::string_view cpu_max);

}  // namespace runner
