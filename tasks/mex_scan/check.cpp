// The mex_scan task's check: the answer comes from the definition itself
// (mex_brute.h), O(n log n).
#include "task/check.h"
#include "mex_brute.h"
#include "sequence.h"

namespace tasks::mex_scan {

namespace {

class mex_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override {
    return std::to_string(mex_brute(sequence::parse(text).values)) + "\n";
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<mex_check>();
}

}  // namespace tasks::mex_scan
