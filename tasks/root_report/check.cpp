// The root_report task's check: the answer, "1" and the root, is read off
// the test itself, the one vertex that no record lists as a child. Linear.
#include "task/check.h"
#include "children_list.h"

namespace tasks::root_report {

namespace {

class root_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override {
    return "1\n" + std::to_string(children_list::root(children_list::parse(text))) + "\n";
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<root_check>();
}

}  // namespace tasks::root_report
