// The checks the manifest makes; see default_check.h.
#include "verify/default_check.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "verify/cache.h"
#include "verify/run.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The shortest text that reads back as `v`, for a judge's flag.
std::string exact_text(double v) {
  // The shortest form of a double needs at most 24 characters, so 32 are enough; 0.000001 becomes
  // "1e-06".
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, v);
  return error == std::errc() ? std::string(text, end) : number_text(v);
}

// Removes a file of the run's when it goes out of scope, however that is.
struct removed_after {
  fs::path path;
  ~removed_after() {
    // The error_code form keeps the destructor from throwing on a failed removal, which during
    // another exception would end the program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// A batch task's default check: the reference's outputs are the answers,
// compared token by token.
class reference_check final : public check {
 public:
  reference_check(const task_manifest& task, proc::command reference, bool sandbox)
      : task_(task), reference_(std::move(reference)), sandbox_(sandbox) {}

  std::string answer_of(const test_case& t, const std::string&) const override {
    // Set up before the run so that a partial output is removed on the throwing path too. The name
    // depends only on the test's input, so two calls for the same test must not overlap.
    const removed_after output{t.input.string() + ".reference"};
    const run_result r = run_for_output(task_, t, reference_, output.path, sandbox_);
    if (r.v != verdict::OK) {
      throw std::runtime_error("the reference " + task_.programs.front().label + " got " + verdict_name(r.v) +
                               ": " + r.detail);
    }
    // The returned text is read before output's destructor removes the file.
    return proc::slurp(output.path);
  }

  std::vector<std::string> answer_key() const override {
    // The binary counts by its content, so a rebuild with identical bytes keeps the cached
    // answers. The limits are in the key because they can decide whether the reference finishes.
    // The tolerance is left out: it is used when judging and does not shape the answer.
    std::vector<std::string> key = {"reference", file_hash(reference_.path)};
    key.insert(key.end(), reference_.args.begin(), reference_.args.end());
    key.insert(key.end(), {number_text(task_.time_limit), std::to_string(task_.memory_limit_mib),
                           std::to_string(task_.output_limit_mib)});
    return key;
  }

  judgement judge(const test_case& t, const fs::path& output) const override {
    // A difference is both the verdict and its detail; no difference returns the default
    // judgement, which stands for acceptance.
    if (std::optional<std::string> d = first_token_file_difference(t.answer, output, task_.tolerance)) {
      return {verdict::WA, *d};
    }
    return {};
  }

  // The judges' default validator ignores case unless told otherwise.
  std::vector<std::string> output_validator_args() const override {
    // A tolerance adds two separate arguments, its name and its value. An absolute one of 0.000001
    // gives case_sensitive, float_absolute_tolerance, 1e-06.
    std::vector<std::string> flags = {"case_sensitive"};
    if (task_.tolerance.absolute) flags.insert(flags.end(), {"float_absolute_tolerance", exact_text(*task_.tolerance.absolute)});
    if (task_.tolerance.relative) flags.insert(flags.end(), {"float_relative_tolerance", exact_text(*task_.tolerance.relative)});
    return flags;
  }

 private:
  task_manifest task_;
  proc::command reference_;
  bool sandbox_;
};

// A check whose runs the manifest's checker judges; everything else is the
// check it wraps.
class checker_check final : public check {
 public:
  checker_check(std::unique_ptr<check> answers, std::string name, proc::command checker)
      : answers_(std::move(answers)), name_(std::move(name)), checker_(std::move(checker)) {}

  std::string answer(const std::string& text) const override { return answers_->answer(text); }
  std::string answer_of(const test_case& t, const std::string& text) const override {
    return answers_->answer_of(t, text);
  }
  // The checker does not enter the key: it judges outputs and has no part in making answers, so
  // changing it leaves cached answers valid.
  std::vector<std::string> answer_key() const override { return answers_->answer_key(); }

  judgement judge(const test_case& t, const fs::path& output) const override {
    return judge_by_checker(checker_, t, output);
  }
  std::optional<std::string> checker() const override { return name_; }

 private:
  // Owned here, so the wrapped check lives as long as the wrapper that forwards to it.
  std::unique_ptr<check> answers_;
  std::string name_;
  proc::command checker_;
};

}  // namespace

judgement judge_by_checker(const proc::command& checker, const test_case& t, const fs::path& output) {
  const removed_after feedback{output.string() + ".feedback"};
  // The folder must exist before the checker starts, as the checker is handed its path to write
  // into.
  fs::create_directories(feedback.path);
  proc::command c = checker;
  c.args.insert(c.args.end(), {t.input.string(), t.answer.string(), feedback.path.string() + "/"});
  // The run's output becomes the checker's standard input, and what the checker prints on standard
  // output is dropped.
  const proc::limited_run run = proc::run_limited(c, output, "/dev/null", 60, 120);
  // A killed checker gets -1, which matches neither 42 nor 43, so it ends as FAIL and its exit
  // code is not consulted.
  const int status = run.wall_killed || run.end.signal != 0 ? -1 : run.end.exit_code;
  if (status == 42) return {};
  const std::string name = fs::path(checker.path).filename().string();
  if (status != 43) return {verdict::FAIL, "the checker " + name + " failed: " + ending_text(run.end)};
  std::string message;
  const fs::path file = feedback.path / "judgemessage.txt";
  if (fs::is_regular_file(file)) message = proc::slurp(file);
  if (message.find_first_not_of(" \t\r\n") == std::string::npos) message = run.end.err;
  message = message.substr(0, message.find('\n'));
  return {verdict::WA, message.empty() ? name + " rejected the output" : message};
}

std::unique_ptr<check> manifest_check(std::unique_ptr<check> own, const task_manifest& task, const fs::path& bin,
                                      bool sandbox) {
  const std::string where = task.path.string() + ": ";
  // Tested before a default check is made, while a non-null own still means that the task brought
  // its own check.
  if (own && task.tolerance.any()) {
    throw std::runtime_error(where + "float tolerances are the default check's comparison of tokens; this task's "
                             "check.cpp judges on its own");
  }
  if (!own) {
    if (!task.judge.empty()) {
      own = std::make_unique<judged_check>(resolve(task.judge, bin));
    } else {
      // The first program is the reference, so a task that gets here must list at least one.
      own = std::make_unique<reference_check>(task, resolve(task.programs.front().command, bin), sandbox);
    }
  }
  // The two sides are equal in exactly the two wrong cases: an interactive check without a judge,
  // and a judge beside a check that is not interactive.
  if (own->interactive() == task.judge.empty()) {
    throw std::runtime_error(where + "a judge goes with an interactive task, and only there");
  }
  if (task.checker.empty()) return own;
  if (const std::optional<std::string> its = own->checker()) {
    throw std::runtime_error(where + "the checker " + task.checker + " and the check's own, " + *its +
                             ": a task has one");
  }
  // Ownership of the check passes into the wrapper. resolve is given the checker's name as a
  // command without arguments.
  return std::make_unique<checker_check>(std::move(own), task.checker, resolve({task.checker}, bin));
}

}  // namespace runner
