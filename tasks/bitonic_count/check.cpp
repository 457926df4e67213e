// The counters' check: the answer comes from the task's own model
// (bitonic_model.h: Fenwick trees over the ranks of the values,
// O(n log n)), so the largest tests, which only the quadratic counters can
// finish, are checked against an algorithm of another kind.
#include "bitonic_model.h"
#include "task/check.h"
#include "sequence.h"

namespace tasks::bitonic_count {

namespace {

class model_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override {
    return std::to_string(bitonic_model::count(sequence::parse(text).values)) + "\n";
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<model_check>();
}

}  // namespace tasks::bitonic_count
