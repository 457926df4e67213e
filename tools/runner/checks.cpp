// Answer checks; see checks.h.
#include "checks.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "children_list.h"
#include "coloured_tree.h"
#include "mex_brute.h"
#include "process.h"
#include "queue_model.h"
#include "region_brute.h"
#include "sequence.h"

namespace {

// A line for people: at most 60 characters, quoted.
std::string shown(const std::string& line) {
  return "\"" + (line.size() <= 60 ? line : line.substr(0, 57) + "...") + "\"";
}

judgement region_judgement(const test_case& t, const std::filesystem::path& output,
                           const std::filesystem::path& bin) {
  // The scratch file takes the output path plus ".check", so it sits beside the output it belongs
  // to. It is removed straight after the run, and a failed removal is ignored because the message
  // is read from the captured error text instead.
  const std::filesystem::path verdict_out = output.string() + ".check";
  limited_run check = run_limited({(bin / "region_check").string(),
                                   {t.input.string(), output.string(), t.input.string()}},
                                  "/dev/null", verdict_out, 60, 120);
  std::error_code ignored;
  std::filesystem::remove(verdict_out, ignored);
  // Without a newline find gives npos, and substr then keeps the whole text.
  std::string message = check.end.err.substr(0, check.end.err.find('\n'));
  // A signal or an exit code of 3 and above means the checker itself broke, so this is tested
  // before the codes 1 and 2 that judge the output.
  if (check.end.signal != 0 || check.end.exit_code == 3 || check.end.exit_code > 3) {
    return {verdict::FAIL, "region_check failed: " + message};
  }
  if (check.end.exit_code == 1) return {verdict::WA, message};
  if (check.end.exit_code == 2) return {verdict::PE, message};
  // The checker has accepted the partition by now; what remains is whether its group count is
  // minimal, known only where prepare_answer could compute it.
  if (t.least_groups) {
    std::ifstream in(output);
    long long groups = -1;
    in >> groups;
    if (groups != *t.least_groups) {
      return {verdict::WA, std::to_string(groups) + " groups, but the least is " +
                               std::to_string(*t.least_groups)};
    }
  }
  return {};
}

}  // namespace

bool known_check(const std::string& check) {
  // A new kind must be added here as well as in prepare_answer, and in check_output too if a byte
  // comparison does not suit it.
  static const std::set<std::string> checks = {"root", "region", "model", "mex", "agree", "judge"};
  return checks.count(check) != 0;
}

// Branches by kind. "region" sets only least_groups and writes no file, and "agree" matches no
// branch, so its answer file must exist by other means before check_output runs.
void prepare_answer(const std::string& check, const std::string& input_text, test_case& t) {
  if (check == "root") {
    write_file(t.answer, "1\n" + std::to_string(children_list::root(children_list::parse(input_text))) + "\n");
  } else if (check == "model") {
    write_file(t.answer, run_queue_model(input_text).out);
  } else if (check == "mex") {
    write_file(t.answer, std::to_string(mex_brute(sequence::parse(input_text).values)) + "\n");
  } else if (check == "judge") {
    std::istringstream in(input_text);
    // Read as strings, the two numbers reach the answer with their exact spelling, which a byte
    // comparison needs.
    std::string x, y;
    in >> x >> y;
    write_file(t.answer, x + " " + y + "\n");
  } else if (check == "region") {
    // Parsing stays outside the try, so a malformed tree is reported to the caller and not
    // mistaken for one that is too large.
    const coloured_tree::test tree = coloured_tree::parse(input_text);
    try {
      t.least_groups = region_brute_groups(static_cast<int>(tree.colours.size()), tree.colours,
                                           tree.edges);
    } catch (const std::invalid_argument&) {
      // more regions than the brute force takes: the checker alone decides
    }
  }
}

judgement check_output(const std::string& check, const test_case& t,
                       const std::filesystem::path& output, const std::filesystem::path& bin) {
  // This comes before the existence test because region has no answer file and would otherwise end
  // as FAIL.
  if (check == "region") return region_judgement(t, output, bin);
  // A missing reference is the runner's failure, not the program's, hence FAIL and not WA.
  if (!std::filesystem::exists(t.answer)) return {verdict::FAIL, "no reference answer"};
  if (std::optional<std::string> d = first_difference(slurp(t.answer), slurp(output))) {
    return {verdict::WA, *d};
  }
  return {};
}

std::optional<std::string> first_difference(const std::string& expected, const std::string& got) {
  if (expected == got) return std::nullopt;
  std::size_t at = 0, line = 1;
  while (at < expected.size() && at < got.size() && expected[at] == got[at]) {
    if (expected[at] == '\n') ++line;
    ++at;
  }
  // The reported line starts after the last newline before the difference. Both texts agree up to
  // there, so the one offset serves both.
  const std::size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
  auto line_at = [from](const std::string& s) {
    if (from >= s.size()) return std::string();
    std::size_t end = s.find('\n', from);
    return s.substr(from, end == std::string::npos ? std::string::npos : end - from);
  };
  const std::string where = "line " + std::to_string(line) + ": ";
  if (from >= got.size()) return where + "expected " + shown(line_at(expected)) + ", the output ends";
  if (from >= expected.size()) return where + "expected the end, got " + shown(line_at(got));
  const std::string e = line_at(expected), g = line_at(got);
  // Equal lines mean that one text ended where the other went on with a newline, so the sizes tell
  // which.
  if (e == g) return where + (expected.size() > got.size() ? "the output lacks the final newline" : "extra text after the last line");
  return where + "expected " + shown(e) + ", got " + shown(g);
}
