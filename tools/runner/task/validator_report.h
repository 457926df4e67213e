// What a task's validator reports of each valid test (tools/formats/
// validator.h: `<task>_validator --report FILE`): the task's bounded
// quantities with the least and greatest value of each in the test, and
// the task's input classes with whether the test is in each. The runner
// knows a task's bounds and classes from these reports alone: every report
// of a task lists the same quantities and classes in the same order, and
// the bounds and classes tables, the statements' placeholders and the
// packages take them from there.
//
// Linear in the report's size. Tested by tests/runner_test.cpp, through the
// runner on the tasks and on a task of its own format.
#pragma once

#include <string>
#include <vector>

#include "quantity.h"

namespace runner {

// A bounded quantity of a task: lo..hi, both included, in units of
// 10^-decimals.
struct task_quantity {
  std::string name;  // as manifests and statements name it: "n", "value"
  long long lo = 0, hi = 0;
  int decimals = 0;
  bool operator==(const task_quantity& o) const {
    return name == o.name && lo == o.lo && hi == o.hi && decimals == o.decimals;
  }
};

// A kind of input of a task: a test may belong to several or to none.
struct task_class {
  std::string name;  // as manifests name it: "negative", "star"
  std::string what;  // for the report: "every value negative"
  bool operator==(const task_class& o) const { return name == o.name && what == o.what; }
};

struct validator_report {
  std::vector<task_quantity> quantities;
  std::vector<formats::extent> reached;  // in `quantities` order
  std::vector<task_class> classes;
  std::vector<bool> in_class;  // in `classes` order
};

// The report in `text`; std::runtime_error naming the line that breaks the
// syntax ("line 2: ...").
validator_report read_validator_report(const std::string& text);

// Why the lists of `b` (quantities with their bounds, classes) differ from
// those of `a`, "" when they are the same: "the quantities n, value against
// n", "the bound of n, 1..10000 against 1..1000000".
std::string lists_difference(const std::vector<task_quantity>& a_quantities, const std::vector<task_class>& a_classes,
                             const std::vector<task_quantity>& b_quantities, const std::vector<task_class>& b_classes);

}  // namespace runner
