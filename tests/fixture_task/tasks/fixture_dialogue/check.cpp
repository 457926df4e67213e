// fixture_dialogue's check, written by `runner --new` as a working example:
// the judge of the manifest's `judge` line talks to the program and
// decides; the answer exported is the hidden figure, the number of
// tokens of the test, O(size of the test).
#include <stdexcept>
#include <string>

#include "task/check.h"
#include "verify/verify.h"

namespace tasks::fixture_dialogue {

namespace {

// The number of tokens of `text`: runs of bytes other than spaces and line
// breaks, as long as they go.
long long token_count(const std::string& text) {
  long long tokens = 0;
  bool in_token = false;
  for (char ch : text) {
    const bool blank = ch == ' ' || ch == '\n';
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  return tokens;
}

class token_check final : public runner::judged_check {
 public:
  using judged_check::judged_check;

  std::string answer(const std::string& text) const override { return std::to_string(token_count(text)) + "\n"; }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest& task,
                                          const std::filesystem::path& bin) {
  if (task.judge.empty()) throw std::runtime_error(task.path.string() + ": fixture_dialogue needs a judge line");
  return std::make_unique<token_check>(runner::resolve(task.judge, bin));
}

}  // namespace tasks::fixture_dialogue
