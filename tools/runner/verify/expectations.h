// What a manifest expects of each run, and the runs that broke it. An
// accepted program must get OK on every test, or the verdict an `expect`
// line writes for that test. A wrong solution must get its verdict on at
// least one test and that verdict or OK on every other (an `expect` line
// overrides it for its test). A FAIL, the check's own failure, is never
// expected.
//
// Linear in the number of runs. Tested by tests/runner_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "task/manifest.h"
#include "verify/outcome.h"

namespace runner {

// True when the manifest allows verdict `v` for program `p` on test `test`.
bool allowed(const task_manifest& task, std::size_t test, std::size_t p, verdict v);

// True when the manifest skips program `p` on test `test`.
bool skipped(const task_manifest& task, std::size_t test, std::size_t p);

// One paragraph per broken expectation: the run, its verdict, what was
// expected and why it failed, and the line that regenerates the test; for a
// wrong solution that no test killed, a paragraph that says so. Only the
// runs chosen (outcome.h: run_choice) count, and the wrong solutions are
// held to a kill only on the whole test set.
std::vector<std::string> broken_expectations(const task_manifest& task, const task_outcome& outcome);

}  // namespace runner
