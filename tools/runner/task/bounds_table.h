// The bounds and classes tables of a task. Bounds: for each quantity that
// the task bounds (its validator's reports, validator_report.h), its lower
// and upper bound, the least and
// greatest value that the tests reach and the first test that reaches each,
// and the manifest's reason (`bound QUANTITY REASON`) when an end is not
// reached. Classes: for each input class of the task (the reports'), the
// first test in it, or the manifest's reason (`class NAME REASON`) when no
// test is. Both are built from what each test's report holds
// (test_case::reached and in_class), so they cost nothing per test beyond
// the validator's run.
//
// Linear in tests times quantities and classes. Tested by
// tests/runner_test.cpp.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "task/check.h"
#include "task/manifest.h"
#include "task/validator_report.h"
#include "quantity.h"

namespace runner {

// The task's quantities and classes, as the reports of its tests list them:
// those of the first test made (test_case::quantities and classes; a test
// not made has none). Throws std::runtime_error naming the first test whose
// report lists others, or in another order.
struct reported_lists {
  std::vector<task_quantity> quantities;
  std::vector<task_class> classes;
};
reported_lists task_lists(const std::vector<test_case>& tests);

struct bound_row {
  task_quantity q;
  formats::extent reached;                 // over every test
  std::string least_test, greatest_test;   // the first test reaching each, "07"
  std::string reason;                      // the manifest's, empty when none
};

std::vector<bound_row> bound_rows(const task_manifest& task, const std::vector<task_quantity>& bounds,
                                  const std::vector<test_case>& tests);

// Whether the tests reach both ends of the row's bound.
bool both_ends_reached(const bound_row& r);

// What breaks the manifest: an end not reached without a reason, a value
// beyond a bound, a reason for a bound reached at both ends. One message
// each, naming the task. (A reason for a quantity the task does not have is
// manifest_name_faults'.)
std::vector<std::string> bound_failures(const task_manifest& task, const std::vector<bound_row>& rows);

// A bound's number as people read it: "1000000", "-2147483648", "0.000001".
std::string bound_text(long long v, int decimals);

// `cells` as a Markdown table, the first row its header; the report's
// tables are written by it too.
void table_md(std::ostream& md, const std::vector<std::vector<std::string>>& cells);

// The table as cells, a row of headings first, as every report shows it.
std::vector<std::vector<std::string>> bounds_cells(const std::vector<bound_row>& rows);

// The table in Markdown, under its own heading.
void bounds_md(std::ostream& md, const std::vector<bound_row>& rows);

// One line for the terminal: "mex_scan: bounds n, value reached at both ends".
std::string bounds_line(const task_manifest& task, const std::vector<bound_row>& rows);

struct class_row {
  task_class c;
  std::string first_test;  // the first test in the class, "07"; empty when none
  std::string reason;      // the manifest's, empty when none
};

std::vector<class_row> class_rows(const task_manifest& task, const std::vector<task_class>& classes,
                                  const std::vector<test_case>& tests);

// What breaks the manifest: a class without a test and without a reason, or
// a reason for a class with a test. One message each, naming the task. (A
// reason for a class the task does not have is manifest_name_faults'.)
std::vector<std::string> class_failures(const task_manifest& task, const std::vector<class_row>& rows);

// What the manifest's `bound` and `class` lines name that the task lacks:
// a quantity that is none of `quantities`, a class that is none of
// `classes` (the task's, as its check gives them). One message each, in
// line order: "PATH:LINE: unknown quantity 'nn'; did you mean n? (the
// quantities of mex_scan are n, value)". It needs no test, so the runner
// tells these before anything runs.
std::vector<std::string> manifest_name_faults(const task_manifest& task, const std::vector<std::string>& quantities,
                                              const std::vector<std::string>& classes);

// The table as cells, a row of headings first, as every report shows it.
std::vector<std::vector<std::string>> classes_cells(const std::vector<class_row>& rows);

// The table in Markdown, under its own heading.
void classes_md(std::ostream& md, const std::vector<class_row>& rows);

// One line for the terminal: "mex_scan: classes all covered".
std::string classes_line(const task_manifest& task, const std::vector<class_row>& rows);

}  // namespace runner
