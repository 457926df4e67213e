// The fixture task's check: the answer is the sum of the values, in 64
// bits, O(n).
#include <numeric>

#include "task/check.h"
#include "sequence.h"

namespace tasks::fixture_sum {

namespace {

class sum_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override {
    const std::vector<int> values = sequence::parse(text).values;
    return std::to_string(std::accumulate(values.begin(), values.end(), 0LL)) + "\n";
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<sum_check>();
}

}  // namespace tasks::fixture_sum
