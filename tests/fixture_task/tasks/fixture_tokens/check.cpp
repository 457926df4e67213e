// fixture_tokens's check, written by `runner --new` as a working example:
// the answer is the number of tokens of the test, O(size of the test).
// The task's own model goes here.
#include <string>

#include "task/check.h"

namespace tasks::fixture_tokens {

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

class token_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override { return std::to_string(token_count(text)) + "\n"; }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<token_check>();
}

}  // namespace tasks::fixture_tokens
