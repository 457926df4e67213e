// Expectations of a manifest; see expectations.h.
#include "verify/expectations.h"

#include "task/counted.h"

namespace runner {

namespace {

// The verdict an `expect` line writes for this run, if any.
std::optional<verdict> written(const task_manifest& task, std::size_t test, std::size_t p) {
  const auto& expect = task.tests[test].expect;
  // The map is keyed by the program's index in task.programs, so a missing key means that the
  // manifest wrote nothing for this run.
  auto it = expect.find(p);
  if (it == expect.end()) return std::nullopt;
  return it->second;
}

std::string expected_text(const task_manifest& task, std::size_t test, std::size_t p) {
  if (std::optional<verdict> w = written(task, test, p)) return verdict_name(*w);
  if (task.programs[p].must_fail) return std::string("OK or ") + verdict_name(*task.programs[p].must_fail);
  return "OK";
}

}  // namespace

bool allowed(const task_manifest& task, std::size_t test, std::size_t p, verdict v) {
  // A written verdict is exact and replaces the general rule: where WA is written, OK is refused
  // too.
  if (std::optional<verdict> w = written(task, test, p)) return v == *w;
  const std::optional<verdict>& must_fail = task.programs[p].must_fail;
  // A program whose must_fail is WA may get OK or WA here, but any other verdict breaks the
  // expectation.
  return v == verdict::OK || (must_fail && v == *must_fail);
}

bool skipped(const task_manifest& task, std::size_t test, std::size_t p) {
  // An empty optional compares unequal to a verdict, so a run without an `expect` line is not
  // skipped.
  return written(task, test, p) == verdict::skip;
}

std::vector<std::string> broken_expectations(const task_manifest& task, const task_outcome& outcome) {
  std::vector<std::string> failures;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    if (!outcome.choice.program(p)) continue;
    const program& prog = task.programs[p];
    bool killed = false;
    for (std::size_t i = 0; i < outcome.tests.size(); ++i) {
      if (!outcome.choice.test(i)) continue;
      // i also indexes task.tests through allowed, so the outcome must list its tests in the
      // manifest's order, with a run slot for every program.
      const run_result& r = outcome.runs[i][p];
      // Noted before the expectation is tested, so a run with the required verdict counts as a
      // kill even where an `expect` line wanted something else.
      if (prog.must_fail && r.v == *prog.must_fail) killed = true;
      if (allowed(task, i, p, r.v)) continue;
      std::string why = r.detail.empty() ? "" : ": " + r.detail;
      // OK is a broken expectation only where an `expect` line wrote another verdict, so the run's
      // own detail is replaced by that reason.
      if (r.v == verdict::OK) why = ": the manifest no longer holds";
      failures.push_back(outcome.tests[i].name + " " + prog.label + ": " + verdict_name(r.v) +
                         ", expected " + expected_text(task, i, p) + why +
                         "\n  regenerate: " + outcome.tests[i].regenerate);
    }
    // Only the whole test set can let a wrong solution pass.
    if (prog.must_fail && !killed && outcome.choice.every_test()) {
      failures.push_back(task.name + " " + prog.label + ": a wrong solution that must get " +
                         verdict_name(*prog.must_fail) + " got it on none of the " +
                         counted(outcome.tests.size(), "test") + ": the test set lets it pass");
    }
  }
  return failures;
}

}  // namespace runner
