// The region_split task's check. The answer is a least partition from the
// task's own model (region_model.h, which counts the region-tree edges that
// groups keep), confirmed on trees of at most 20 regions by the brute force
// (region_brute.h). A run's output is judged by region_check, which checks
// that it is a partition of the family and has no more groups than the
// answer.
//
// The model is O(n log n); the brute force O(2^regions * regions), at most
// about 2 * 10^7 steps.
#include <stdexcept>

#include "task/check.h"
#include "coloured_tree.h"
#include "region_brute.h"
#include "region_model.h"
#include "verify/verify.h"

namespace tasks::region_split {

namespace {

// The checker's program in the bin folder.
constexpr const char* checker_name = "region_check";

class region_check final : public runner::check {
 public:
  explicit region_check(proc::command checker) : checker_(std::move(checker)) {}

  std::string answer(const std::string& text) const override {
    const coloured_tree::test tree = coloured_tree::parse(text);
    const std::vector<std::vector<int>> groups = region_model::least_partition(tree);
    std::optional<int> least;
    try {
      least = region_brute_groups(static_cast<int>(tree.colours.size()), tree.colours, tree.edges);
    } catch (const std::invalid_argument&) {
      // more regions than the brute force takes: the model alone answers
    }
    if (least && *least != static_cast<int>(groups.size())) {
      throw std::runtime_error("the model finds " + std::to_string(groups.size()) +
                               " groups, the brute force " + std::to_string(*least));
    }
    return region_model::write(groups);
  }

  std::optional<std::string> checker() const override { return checker_name; }

  runner::judgement judge(const runner::test_case& t, const std::filesystem::path& output) const override {
    proc::command c = checker_;
    c.args = {t.input.string(), output.string(), t.answer.string()};
    const proc::limited_run run = proc::run_limited(c, "/dev/null", output.string() + ".check", 60, 120);
    std::error_code ignored;
    std::filesystem::remove(output.string() + ".check", ignored);
    const std::string message = run.end.err.substr(0, run.end.err.find('\n'));
    if (run.end.signal == 0 && run.end.exit_code == 0) return {};
    if (run.end.signal == 0 && run.end.exit_code == 1) return {runner::verdict::WA, message};
    if (run.end.signal == 0 && run.end.exit_code == 2) return {runner::verdict::PE, message};
    return {runner::verdict::FAIL, "region_check failed: " + message};
  }

 private:
  proc::command checker_;
};

}  // namespace

std::unique_ptr<runner::check> make_check(const runner::task_manifest&, const std::filesystem::path& bin) {
  return std::make_unique<region_check>(runner::resolve({checker_name}, bin));
}

}  // namespace tasks::region_split
