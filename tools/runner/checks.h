// How the runner checks answers, one kind per task (the manifest's `check`):
//   root    the root read off the children-list test: "1", then that vertex
//   region  the partition checker (region_check) accepts the output; on tests
//           of at most 20 regions the brute force confirms the group count
//   model   the plain model of the queue row, run on the same script
//   mex     the MEX of the prefix MEX values, by its definition
//   agree   the programs agree: the first one listed gives the answer
//   judge   the interactive judge decides (the runner passes it the test)
// All but region and judge compare the output with the answer byte for byte.
//
// prepare_answer is linear in the test (the brute force aside: at most 2^19
// partitions); check_output reads both files once.
// Tested by tests/runner_test.cpp and, end to end, by the runner's own run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "verdict.h"

struct test_case {
  std::string name;                 // "task/07"
  std::string regenerate;           // the command line that writes the test
  std::filesystem::path input;
  std::filesystem::path answer;     // the expected answer, once there is one
  double size = 0;                  // the generator's -n, 0 when it has none
  std::optional<int> least_groups;  // region: the brute force's count, small tests only
};

// True when `check` names a check kind above.
bool known_check(const std::string& check);

// Writes `t.answer` from the test's text for root, model, mex and judge (the
// judge's answer is the centre: the first two numbers of the test), and sets
// `t.least_groups` for region when the tree is small. Throws
// std::runtime_error when the text is not a test of the check's format.
void prepare_answer(const std::string& check, const std::string& input_text, test_case& t);

struct judgement {
  verdict v = verdict::OK;
  std::string detail;  // why, when not OK: one line
};

// Judges `output` of a finished run (exit status 0, within limits). `bin` is
// where region_check lives. agree and region need `t.answer` only for agree.
judgement check_output(const std::string& check, const test_case& t,
                       const std::filesystem::path& output, const std::filesystem::path& bin);

// The first line where `got` differs from `expected`, as one line for people
// ("line 3: expected "7", got "8""); nullopt when the two are equal byte for byte.
std::optional<std::string> first_difference(const std::string& expected, const std::string& got);
