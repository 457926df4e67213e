// The sandbox's set-up cost per run: starts PROGRAM (a program that does
// nothing much, with its standard input and output on /dev/null) RUNS times
// one after another through the process layer, with its sandbox and
// without, alternating in rounds of ten so that the machine's load falls on
// both alike, and prints per run of each kind the median wall milliseconds
// of a round and the CPU milliseconds of everything the spawner started
// for it (keeper, init and program: the spawner's reaped children's time,
// which a busy machine changes far less than the wall clock), and the
// differences.
//
//   sandbox_cost RUNS PROGRAM [ARG...]
//
// Cost: RUNS runs of each kind. Run by bench/sandbox.sh.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

// The CPU milliseconds of the reaped children of the spawner (the only
// child of this process), from its /proc/PID/stat: cutime and cstime.
double spawner_children_cpu_ms() {
  std::ifstream list("/proc/" + std::to_string(getpid()) + "/task/" + std::to_string(getpid()) + "/children");
  long spawner = 0;
  list >> spawner;
  std::ifstream in("/proc/" + std::to_string(spawner) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int k = 0; k < 13; ++k) rest >> field;  // state ... stime
  long cutime = 0, cstime = 0;
  rest >> cutime >> cstime;
  return 1000.0 * static_cast<double>(cutime + cstime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double round_ms(const proc::command& cmd, bool sandbox, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < runs; ++k) {
    proc::run_limited(cmd, "/dev/null", "/dev/null", 10, 60, {.sandbox = sandbox});
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  proc::start_spawner();
  if (argc < 3 || std::atoi(argv[1]) < 10) {
    std::fprintf(stderr, "usage: sandbox_cost RUNS PROGRAM [ARG...] (RUNS at least 10)\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]) / 10;
  const proc::command cmd{argv[2], std::vector<std::string>(argv + 3, argv + argc)};
  if (const std::string why = proc::sandbox_refusal(); !why.empty()) {
    std::fprintf(stderr, "sandbox_cost: no sandbox on this machine: %s\n", why.c_str());
    return 1;
  }
  std::vector<double> bare, boxed;
  double bare_cpu = 0, boxed_cpu = 0;
  for (int r = 0; r < rounds; ++r) {
    double before = spawner_children_cpu_ms();
    bare.push_back(round_ms(cmd, false, 10));
    double after = spawner_children_cpu_ms();
    bare_cpu += after - before;
    boxed.push_back(round_ms(cmd, true, 10));
    before = after;
    after = spawner_children_cpu_ms();
    boxed_cpu += after - before;
  }
  const double runs = 10.0 * rounds;
  std::printf("%-28s %10s %10s\n", "per run", "wall ms", "CPU ms");
  std::printf("%-28s %10.2f %10.2f\n", "without the sandbox", median(bare), bare_cpu / runs);
  std::printf("%-28s %10.2f %10.2f\n", "in its sandbox", median(boxed), boxed_cpu / runs);
  std::printf("%-28s %10.2f %10.2f\n", "the sandbox's set-up", median(boxed) - median(bare),
              (boxed_cpu - bare_cpu) / runs);
  return 0;
}
