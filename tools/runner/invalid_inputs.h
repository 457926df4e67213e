// A task's invalid inputs: plausible tests, of the kind a careless generator
// writes, that the task's validator must reject. They live in the task's
// folder, TASK/invalid/NAME.in, one file each.
//
// Linear in their size. Tested by tests/runner_test.cpp and by the main job,
// which runs the validator on each.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace runner {

struct invalid_input {
  std::string name;  // the file's name, "n_over.in"
  std::string text;
};

// Every TASK/invalid/*.in, in name order; none when the folder is missing.
std::vector<invalid_input> invalid_inputs(const task_manifest& task);

}  // namespace runner
