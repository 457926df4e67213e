// The input formats by name, as manifests give them: the shared formats,
// each a folder tools/formats/<name>/ registered by its format.txt (see
// tools/CMakeLists.txt), and `own`, the format of a task whose validator
// defines it. A task's bounds and classes come from its validator's
// reports (validator_report.h); what the runner takes from a shared format
// itself is its folder (invalid inputs, the example of `runner --new`), its
// invalid inputs made by rule, its shrinking for --stress, and, for
// `runner --new` alone, the report its plain validator would write.
// Tested by tests/runner_test.cpp and tests/new_task_test.cpp through the
// runner.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "format.h"

namespace runner {

// The format of a task whose validator defines it: its quantities and
// classes are the validator's, its invalid inputs the task's own alone,
// and a failing stress test is kept as it is.
inline const std::string own_format = "own";

// Whether `format` is one of the shared formats.
bool shared_format(const std::string& format);
// Whether a manifest may name `format`: a shared format or own_format.
bool known_format(const std::string& format);
// Every shared format's name, in name order.
std::vector<std::string> format_names();

// The folder of the shared format: tools/formats/<format>/.
std::filesystem::path format_dir(const std::string& format);

// The report (tools/formats/validator.h) that a task's validator of the
// shared `format`, without rules of the task's, writes for `text`. Throws
// format_error (a std::runtime_error) with a one-line message when `text`
// is not a test of the format.
std::string format_report(const std::string& format, const std::string& text);

// Strictly smaller valid tests made from `text` (fewer values, vertices or
// commands), for shrinking a failing stress test; empty when none, and for
// own_format.
std::vector<std::string> smaller_tests(const std::string& format, const std::string& text);

// The shared format's invalid inputs made by rule (format.h); none for
// own_format.
std::vector<formats::rule_input> invalid_by_rule(const std::string& format);

}  // namespace runner
