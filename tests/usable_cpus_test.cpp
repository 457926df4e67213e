// The parsers behind the runner's default --jobs: a process's cgroup v2
// path in /proc/self/cgroup, and the CPUs a cpu.max quota allows, on texts
// as the kernel writes them and on texts it does not. The affinity mask
// and the whole default, under taskset: tests/runner_test.cpp.
#include "verify/usable_cpus.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(UsableCpus, CgroupV2PathIsTheLineOfHierarchyZero) {
  struct Case { std::string text; std::optional<std::string> path; };
  const std::vector<Case> cases = {
      {"0::/user.slice/user-1000.slice/session-2.scope\n", "/user.slice/user-1000.slice/session-2.scope"},
      {"0::/\n", "/"},
      // v1 hierarchies beside the unified one, as a hybrid machine lists them.
      {"12:cpu,cpuacct:/docker/abc\n4:memory:/docker/abc\n0::/docker/abc\n", "/docker/abc"},
      {"0::/ci/job 7", "/ci/job 7"},
      // v1 alone: no quota of v2 to read.
      {"2:cpu,cpuacct:/\n1:name=systemd:/\n", std::nullopt},
      {"", std::nullopt},
      {"10::/not-zero\n", std::nullopt},
      {"0::relative\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(runner::cgroup_v2_path(c.text), c.path) << c.text;
}

TEST(UsableCpus, QuotaIsRoundedUpAndAtLeastOne) {
  struct Case { std::string text; std::optional<int> cpus; };
  const std::vector<Case> cases = {
      {"200000 100000\n", 2},
      {"150000 100000\n", 2},   // one and a half CPUs: two runs at once
      {"100001 100000\n", 2},
      {"100000 100000\n", 1},
      {"50000 100000\n", 1},    // half a CPU still runs one
      {"1000 100000", 1},
      {"800000 100000\n", 8},
      {"max 100000\n", std::nullopt},  // no quota
      // Not the kernel's forms: no quota read from them.
      {"", std::nullopt},
      {"200000\n", std::nullopt},
      {"200000 0\n", std::nullopt},
      {"-1 100000\n", std::nullopt},
      {"2e5 100000\n", std::nullopt},
      {"200000 max\n", std::nullopt},
      {"999999999999999999999 1\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(runner::quota_cpus(c.text), c.cpus) << c.text;
  // A quota far above any machine stays an int.
  EXPECT_EQ(runner::quota_cpus("999999999999999999 1\n"), 2147483647);
}

}  // namespace
