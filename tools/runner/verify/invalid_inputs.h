// A task's invalid inputs: plausible tests, of the kind a careless generator
// writes, that the task's validator must reject. Most belong to the task's
// format, since every test of that format must reject them: they live once
// per format, tools/formats/<format>/invalid/NAME.in, one file each, and
// the ones too large to keep there (one value or vertex over n's bound of
// 10^6) are made by rule by the format (format.h: invalid_by_rule), named
// likewise ("n_over_bound.in"). What only the task's own, narrower rules
// reject lives in the task's folder, TASK/invalid/NAME.in, a folder that
// may be missing; a task of its own format (test_formats.h: own_format)
// has those alone, and at least one.
//
// Linear in their size (the largest, a tree of 10^6 + 1 vertices, is about
// 16 MB). Tested by tests/runner_test.cpp and by the main job, which runs
// the validator on each.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "task/manifest.h"

namespace runner {

struct invalid_input {
  std::string name;   // the file's name, "n_over.in"
  std::string where;  // its file's path, or, made by rule, its name and format
  std::string text;
};

// The folder of the shared format's invalid inputs,
// tools/formats/<format>/invalid/.
std::filesystem::path format_invalid_dir(const std::string& format);

// The files in format_invalid_dir(format) and the inputs the format makes by
// rule, in name order. A missing folder, or a name in both, is an error
// (std::runtime_error).
std::vector<invalid_input> format_invalid_inputs(const std::string& format);

// The task's format's invalid inputs and its own (TASK/invalid/*.in), in
// name order; an own file with the name of one of its format's is an error
// (std::runtime_error) naming both, and so is a task of its own format
// without a file.
std::vector<invalid_input> invalid_inputs(const task_manifest& task);

// The outcome of running the task's validator on its invalid inputs.
struct invalid_check {
  std::size_t count = 0;              // inputs tried
  std::vector<std::string> failures;  // one message per input not rejected
};

// Runs `validator` (the task's input validator program, the one its judge
// package ships) on every invalid input, each written to `work` (made if
// missing); an input it does not reject with exit status 43 is a failure
// naming where the input lives and what the validator did.
invalid_check check_invalid_inputs(const task_manifest& task, const std::filesystem::path& validator,
                                   const std::filesystem::path& work);

// One line for the terminal: "mex_scan: 18 invalid inputs, each rejected by
// its validator", or how many were not.
std::string invalid_line(const task_manifest& task, const invalid_check& c);

}  // namespace runner
