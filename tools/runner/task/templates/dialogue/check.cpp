// @task@'s check, written by `runner --new` as a working example:
// the judge of the manifest's `judge` line talks to the program and
// decides; the answer exported is the hidden figure, the number of
// tokens of the test, O(size of the test).
#include <stdexcept>
#include <string>

#include "task/check.h"
#include "verify/verify.h"

namespace tasks::@task@ {

namespace {

@token_count@
class token_check final : public runner::judged_check {
 public:
  using judged_check::judged_check;

  std::string answer(const std::string& text) const override { return std::to_string(token_count(text)) + "\n"; }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest& task,
                                          const std::filesystem::path& bin) {
  if (task.judge.empty()) throw std::runtime_error(task.path.string() + ": @task@ needs a judge line");
  return std::make_unique<token_check>(runner::resolve(task.judge, bin));
}

}  // namespace tasks::@task@
