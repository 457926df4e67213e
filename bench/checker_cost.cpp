// What a checker process costs a judged run, against the comparison of
// tokens in the runner's own process: judges one output RUNS times each
// way, through runner::judge_by_checker (the default check's path: the
// spawner starts CHECKER with its feedback folder, as for every run of a
// task with a `checker` line) and through runner::first_token_file_difference
// (the default check's comparison), alternating in rounds of ten, and
// prints the median wall milliseconds per judgement of a round of each.
//
//   checker_cost RUNS CHECKER
//
// The output and the answer are the same one-line file. Cost: RUNS runs of
// each. Run by bench/checker.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "process.h"
#include "verify/default_check.h"

namespace {

double round_ms(const std::function<void()>& judge) {
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < 10; ++k) judge();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 10;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  proc::start_spawner();
  if (argc != 3 || std::atoi(argv[1]) < 10) {
    std::fprintf(stderr, "usage: checker_cost RUNS CHECKER (RUNS at least 10)\n");
    return 2;
  }
  const proc::temp_dir scratch("checker_cost");
  runner::test_case t;
  t.input = scratch.path / "01";
  t.answer = scratch.path / "01.a";
  proc::write_file(t.input, "3\n1 0 1\n");
  proc::write_file(t.answer, "1\n");
  const std::filesystem::path output = scratch.path / "01.out";
  proc::write_file(output, "1\n");
  const proc::command checker{argv[2], {}};
  bool all_ok = true;
  std::vector<double> by_process, in_process;
  for (int r = 0; r < std::atoi(argv[1]) / 10; ++r) {
    by_process.push_back(round_ms([&] {
      all_ok = all_ok && runner::judge_by_checker(checker, t, output).v == runner::verdict::OK;
    }));
    in_process.push_back(round_ms([&] {
      all_ok = all_ok && !runner::first_token_file_difference(t.answer, output, {});
    }));
  }
  if (!all_ok) {
    std::fprintf(stderr, "checker_cost: a judgement was not OK\n");
    return 1;
  }
  std::printf("%-36s %10s\n", "per judgement", "wall ms");
  std::printf("%-36s %10.3f\n", "a checker process (judge_by_checker)", median(by_process));
  std::printf("%-36s %10.3f\n", "tokens compared in the runner", median(in_process));
  return 0;
}
