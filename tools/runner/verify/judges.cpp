// The judges' policy; see judges.h.
#include "verify/judges.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "verify/expectations.h"

namespace runner {

namespace {

// The four verdicts that the current format's submission rules name.
std::string code_of(verdict v) {
  switch (v) {
    case verdict::OK: return "AC";
    case verdict::WA:
    case verdict::PE: return "WA";
    case verdict::TL:
    case verdict::skip: return "TLE";
    case verdict::ML:
    case verdict::OLE:
    case verdict::RE: return "RTE";
    case verdict::FAIL: break;
  }
  throw std::logic_error("no verdict code for a failed check");
}

// The verdicts in the format's order, so that rules compare as sets.
std::vector<std::string> ordered(const std::set<std::string>& codes) {
  std::vector<std::string> out;
  for (const char* c : {"AC", "WA", "TLE", "RTE"}) {
    if (codes.count(c)) out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<std::size_t> judge_order(const task_manifest& task) {
  std::vector<std::size_t> order;
  for (bool sample : {true, false}) {
    for (std::size_t i = 0; i < task.tests.size(); ++i) {
      if (task.tests[i].sample == sample) order.push_back(i);
    }
  }
  return order;
}

std::string folder_of(verdict v) {
  switch (v) {
    case verdict::OK: return "accepted";
    case verdict::WA:
    case verdict::PE: return "wrong_answer";
    case verdict::TL:
    case verdict::skip: return "time_limit_exceeded";
    case verdict::ML:
    case verdict::OLE:
    case verdict::RE: return "run_time_error";
    case verdict::FAIL: break;
  }
  throw std::logic_error("no submission folder for a failed check");
}

submission_rule rule_of(const task_manifest& task, std::size_t p) {
  const program& prog = task.programs[p];
  std::set<std::string> permitted, failing;
  for (const test_line& t : task.tests) {
    auto it = t.expect.find(p);
    if (it != t.expect.end()) {
      permitted.insert(code_of(it->second));
      if (it->second != verdict::OK) failing.insert(code_of(it->second));
    } else {
      permitted.insert("AC");
      if (prog.must_fail) permitted.insert(code_of(*prog.must_fail));
    }
  }
  // A wrong solution must get its verdict somewhere; an accepted program
  // fails only where an expect line says so, and each such line is a
  // failure it must show.
  if (prog.must_fail) failing = {code_of(*prog.must_fail)};
  return {ordered(permitted), ordered(failing)};
}

submission_rule default_rule(const std::string& folder) {
  if (folder == "accepted") return {{"AC"}, {}};
  if (folder == "rejected") return {{"AC", "WA", "TLE", "RTE"}, {"WA", "TLE", "RTE"}};
  if (folder == "wrong_answer") return {{"AC", "WA"}, {"WA"}};
  if (folder == "time_limit_exceeded") return {{"AC", "TLE"}, {"TLE"}};
  if (folder == "run_time_error") return {{"AC", "RTE"}, {"RTE"}};
  if (folder == "brute_force") return {{"AC", "TLE", "RTE"}, {"TLE", "RTE"}};
  throw std::logic_error("no submission folder " + folder);
}

std::string submission_folder(const task_manifest& task, std::size_t p, package_format f) {
  if (f == package_format::current) {
    const std::vector<std::string> failing = rule_of(task, p).required;
    const bool never_wrong = std::find(failing.begin(), failing.end(), "WA") == failing.end();
    if (failing.empty()) return "accepted";
    // A correct program that a judge rejects only for its time or its
    // crashes is a brute force; a wrong solution goes by its one verdict.
    if (!task.programs[p].must_fail && never_wrong) return "brute_force";
    if (failing.size() > 1) return "rejected";
    if (failing[0] == "WA") return "wrong_answer";
    return failing[0] == "TLE" ? "time_limit_exceeded" : "run_time_error";
  }
  if (task.programs[p].must_fail) return folder_of(*task.programs[p].must_fail);
  for (std::size_t i : judge_order(task)) {
    auto it = task.tests[i].expect.find(p);
    if (it != task.tests[i].expect.end() && it->second != verdict::OK) return folder_of(it->second);
  }
  return folder_of(verdict::OK);
}

bool times_out(const task_manifest& task, std::size_t p) {
  return submission_folder(task, p) == folder_of(verdict::TL);
}

std::vector<std::size_t> margin_tests(const task_manifest& task, const task_outcome& outcome,
                                      std::size_t p) {
  std::vector<std::size_t> timed_out, skips;
  if (!times_out(task, p)) return timed_out;
  for (std::size_t i : judge_order(task)) {
    if (skipped(task, i, p)) {
      skips.push_back(i);
    } else if (outcome.runs[i][p].v == verdict::TL) {
      timed_out.push_back(i);
    }
  }
  return timed_out.empty() ? skips : timed_out;
}

bool margin_decided(const run_result& r, double margin) {
  return r.v != verdict::OK || r.cpu_seconds > margin;
}

}  // namespace runner
