// The circle_seek task's check: the judge of the manifest's `judge` line
// (circle_judge) talks to the program and decides; the answer exported is
// the hidden centre, "x y" as the test writes them.
#include <stdexcept>

#include "task/check.h"
#include "circle.h"
#include "verify/verify.h"

namespace tasks::circle_seek {

namespace {

class judge_check final : public runner::judged_check {
 public:
  using judged_check::judged_check;

  std::string answer(const std::string& text) const override {
    const std::string line = circle::write(circle::parse(text));
    return line.substr(0, line.rfind(' ')) + "\n";
  }
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest& task,
                                          const std::filesystem::path& bin) {
  if (task.judge.empty()) throw std::runtime_error(task.path.string() + ": the circle task needs a judge line");
  return std::make_unique<judge_check>(runner::resolve(task.judge, bin));
}

}  // namespace tasks::circle_seek
