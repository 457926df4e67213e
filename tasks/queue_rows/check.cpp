// The queue_rows task's check: the answer is what the plain model
// (queue_model.h, a vector of deques) prints for the same script.
#include <stdexcept>

#include "task/check.h"
#include "queue_model.h"

namespace tasks::queue_rows {

namespace {

class model_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override {
    const queue_model_result r = run_queue_model(text);
    if (r.exit_code != 0) throw std::runtime_error("the plain model ends this script in error");
    return r.out;
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<model_check>();
}

}  // namespace tasks::queue_rows
