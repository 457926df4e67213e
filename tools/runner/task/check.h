// A task's check: how the runner knows that a run's answer is right. One
// object per task, made once when the manifest is read, by the factory that
// the task's folder registers under its name (tasks/<task>/check.cpp, found
// by the build with its folder), or the default check of a folder without
// one (make_check). It gives the reference answer of a test from the
// task's independent model or its reference program, judges a batch run's
// output or names the judge of an interactive run, and so decides every
// verdict that is not a limit.
//
// Tested through the runner (tests/runner_test.cpp) and by the main job.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "task/manifest.h"
#include "quantity.h"
#include "process.h"
#include "task/validator_report.h"
#include "task/verdict.h"

namespace runner {

struct test_case {
  std::string name;               // "task/07"
  std::string regenerate;         // the shell line that writes the test
  std::filesystem::path input;
  std::filesystem::path answer;   // the reference answer, written when the test is made
  double size = 0;                // the generator's -n, 0 when it has none
  std::size_t input_hash = 0;     // std::hash of the input's bytes
  // What the task's validator reported of the test (validator_report.h):
  // the task's quantities and the least and greatest of each in the test,
  // the task's classes and whether the test is in each. Empty for a test
  // not made.
  std::vector<task_quantity> quantities;
  std::vector<formats::extent> reached;
  std::vector<task_class> classes;
  std::vector<bool> in_class;
};

// "07" of "task/07": the test's number in its manifest, as exports, packages
// and reports name it.
inline std::string test_number(const test_case& t) { return t.name.substr(t.name.rfind('/') + 1); }

struct judgement {
  verdict v = verdict::OK;
  std::string detail;  // why, when not OK: one line
};

class check {
 public:
  virtual ~check() = default;

  // The reference answer for the test `text`, which is valid in the task's
  // format: what judge() compares with and what export writes. It comes from
  // the task's own model, never from a program under test. Throws
  // std::runtime_error when the model cannot answer or two models disagree.
  // Called from several threads at once. A task's check defines it; the
  // default check, which has no model, answers through answer_of instead,
  // and this throws std::logic_error.
  virtual std::string answer(const std::string& text) const;

  // The reference answer of test `t`, whose text `text` is in t.input: what
  // the runner asks for. By default answer(text); the default check runs
  // the reference program on t.input.
  virtual std::string answer_of(const test_case& t, const std::string& text) const;

  // What makes the answers, as the parts of the answer cache's key (cache.h),
  // beside the task's name and the test: by default the runner's own binary,
  // which the models are linked into; the default check's, the reference
  // program's binary, its arguments and the limits it runs under. Throws
  // std::runtime_error when a binary cannot be read.
  virtual std::vector<std::string> answer_key() const;

  // Batch tasks: judges `output`, what a run that ended within the limits
  // wrote. By default the answer, byte for byte, compared as streams.
  // Outputs are files: a check reads them, or has its checker read them,
  // without holding one whole.
  virtual judgement judge(const test_case& t, const std::filesystem::path& output) const;

  // Batch tasks whose judge() runs a checker of the task's own: its program
  // in the bin folder, which a judge package ships as its output validator.
  // nullopt when judge() compares with the answer.
  virtual std::optional<std::string> checker() const;

  // The arguments a judge package gives its output validator (legacy
  // validator_flags, 2025-09 output_validator_args): for the judges' default
  // validator, the flags that make it compare as judge() does; for a judge,
  // its own arguments. None by default.
  virtual std::vector<std::string> output_validator_args() const { return {}; }

  // Whether the task's runs are dialogues with a judge (interactor) rather
  // than batch runs judged by judge(). False by default.
  virtual bool interactive() const { return false; }

  // Interactive tasks only: the judge that talks to the program on test `t`
  // and writes its verdict to the RESULT file (tools/interact/interact.h).
  // By default it throws std::logic_error, as no batch task has one.
  virtual proc::command interactor(const test_case& t) const;
};

// The check of a task whose runs are dialogues that the judge of the
// manifest's `judge` line decides: the judge's command with the test's
// input file added as its argument. Its answers are empty, as the judge
// reads none; a task's check may give one for the export.
class judged_check : public check {
 public:
  // `judge`: the judge line's command, resolved in the bin folder.
  explicit judged_check(proc::command judge) : judge_(std::move(judge)) {}
  std::string answer(const std::string&) const override { return ""; }
  bool interactive() const override { return true; }
  proc::command interactor(const test_case& t) const override;
  std::vector<std::string> output_validator_args() const override { return judge_.args; }

 private:
  proc::command judge_;
};

// The check that task `task.name` registered, made for this manifest, with
// its tools in `bin`; for a task folder without check.cpp, the default check
// (default_check.h), whose reference runs in a sandbox unless `sandbox` is
// false (settings::sandbox). A `checker` line makes the checker judge. Throws
// std::runtime_error for a task folder with a check.cpp that this runner
// was built without, or a manifest the check cannot work with.
std::unique_ptr<check> make_check(const task_manifest& task, const std::filesystem::path& bin,
                                  bool sandbox = true);

// `cmd` as one shell command line, quoted where needed.
std::string shell_line(const proc::command& cmd);

// The shell line that runs `program` on test `t` the way the runner does:
// with the test on standard input, or through `interact` against the judge.
std::string reproduce_line(const check& c, const proc::command& program, const test_case& t,
                           const std::filesystem::path& bin);

// The first line where `got` differs from `expected`, as one line for people
// ("line 3: expected "7", got "8""); nullopt when the two are equal byte for
// byte. (A validator's layout_difference names a byte offset instead.)
std::optional<std::string> first_line_difference(const std::string& expected, const std::string& got);
// The same for two files, read as streams in blocks, so that an output of
// any size costs the runner two blocks of memory. Throws std::runtime_error
// when a file cannot be read.
std::optional<std::string> first_file_difference(const std::filesystem::path& expected,
                                                 const std::filesystem::path& got);

// The first token where `got` differs from `expected`, as judges' default
// output validators compare: tokens are what lies between runs of blanks
// (space, \t, \n, \v, \f, \r), compared byte for byte (so case-sensitive);
// with a tolerance, an expected token that is a decimal number (sign,
// digits with at most one point, an exponent: no inf, nan or hex) matches a
// got token that is one too when the values are equal or within the
// absolute or the relative tolerance of the expected value. One line for
// people, with the token's number and the output's line ("token 3 (line 2):
// expected "7", got "8""); nullopt when every token matches. Streams in
// blocks: memory is the longest token. Time linear in the sizes.
std::optional<std::string> first_token_difference(const std::string& expected, const std::string& got,
                                                  const float_tolerance& tolerance);
// The same for two files. Throws std::runtime_error when a file cannot be read.
std::optional<std::string> first_token_file_difference(const std::filesystem::path& expected,
                                                       const std::filesystem::path& got,
                                                       const float_tolerance& tolerance);

}  // namespace runner
