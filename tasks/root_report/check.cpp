// The root_report task's check: the answer, "1" and the root, is read off
// the test itself, the one vertex that no record lists as a child. Beside
// the format's classes, the task's own: the root at vertex n, the last that
// a scan for it reaches. Linear.
#include "task/check.h"
#include "children_list.h"

namespace tasks::root_report {

namespace {

class root_check final : public runner::check {
 public:
  std::string answer(const std::string& text) const override {
    return "1\n" + std::to_string(children_list::root(children_list::parse(text))) + "\n";
  }

  std::vector<runner::task_class> own_classes() const override {
    return {{{"root_n", "two vertices or more, the root at vertex n"}, [](const std::string& text) {
               const children_list::test t = children_list::parse(text);
               const int n = static_cast<int>(t.children.size());
               return n >= 2 && children_list::root(t) == n;
             }}};
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path&) {
  return std::make_unique<root_check>();
}

}  // namespace tasks::root_report
