// The bounds table of a task: for each quantity that the task bounds
// (check::bounds), its lower and upper bound, the least and greatest value
// that the tests reach and the first test that reaches each, and the
// manifest's reason (`bound QUANTITY REASON`) when an end is not reached.
// Built from what each test's one parse measured (test_case::reached), so
// it costs nothing per test beyond that parse.
//
// Linear in tests times quantities. Tested by tests/runner_test.cpp.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "check.h"
#include "manifest.h"
#include "quantity.h"

namespace runner {

struct bound_row {
  formats::quantity q;
  formats::extent reached;                 // over every test
  std::string least_test, greatest_test;   // the first test reaching each, "07"
  std::string reason;                      // the manifest's, empty when none
};

std::vector<bound_row> bound_rows(const task_manifest& task, const std::vector<formats::quantity>& bounds,
                                  const std::vector<test_case>& tests);

// What breaks the manifest: an end not reached without a reason, a value
// beyond a bound, a reason for a bound reached at both ends or for a
// quantity the task does not have. One message each, naming the task.
std::vector<std::string> bound_failures(const task_manifest& task, const std::vector<bound_row>& rows);

// A bound's number as people read it: "1000000", "-2147483648", "0.000001".
std::string bound_text(long long v, int decimals);

// The table in Markdown, under its own heading.
void bounds_md(std::ostream& md, const std::vector<bound_row>& rows);

// One line for the terminal: "mex_scan: bounds n, value reached at both ends".
std::string bounds_line(const task_manifest& task, const std::vector<bound_row>& rows);

}  // namespace runner
