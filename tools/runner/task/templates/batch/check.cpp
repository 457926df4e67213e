// @task@'s check, written by `runner --new` as a working example:
// the answer is the number of tokens of the test, O(size of the test).
// The task's own model goes here.
#include <string>

#include "task/check.h"

namespace tasks::@task@ {

namespace {

@token_count@
class token_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override { return std::to_string(token_count(text)) + "\n"; }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<token_check>();
}

}  // namespace tasks::@task@
