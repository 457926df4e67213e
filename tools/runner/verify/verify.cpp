// Verifying one task; see verify.h.
#include "verify/verify.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include "task/bounds_table.h"
#include "verify/cache.h"
#include "verify/parallel.h"
#include "verify/plan.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The generator's size option, -n N or -n=N; 0 when it has none.
double size_of(const std::vector<std::string>& command) {
  for (std::size_t i = 0; i < command.size(); ++i) {
    std::string value;
    if (command[i] == "-n" && i + 1 < command.size()) value = command[i + 1];
    if (command[i].rfind("-n=", 0) == 0) value = command[i].substr(3);
    if (!value.empty()) return std::strtod(value.c_str(), nullptr);
  }
  return 0;
}

// What the task's validator reports of the test in `input` (its text
// `text`): its run with --report, or the cache's copy of a report of the
// same validator on the same input (cache.h). Throws, naming the test, when
// the validator does not accept the test or writes no report it can read.
validator_report report_of(const task_manifest& task, const std::string& text, const std::string& name,
                           const std::string& regenerate, const fs::path& input, const fs::path& bin,
                           const fs::path& cache) {
  const fs::path validator = bin / (task.name + "_validator");
  std::string key;
  if (!cache.empty()) {
    try {
      key = cache_key({file_hash(validator), text});
    } catch (const std::runtime_error&) {
      // No validator to hash: the run below fails and says why.
    }
  }
  std::optional<std::string> report = cache_get(cache, "reports", key);
  const bool cached = report.has_value();
  if (!cached) {
    const fs::path file = input.string() + ".report";
    fs::remove(file);
    const proc::command cmd{validator.string(), {"--report", file.string()}};
    const proc::limited_run r = proc::run_limited(cmd, input, "/dev/null", 60, 120);
    if (r.wall_killed || r.end.signal != 0 || r.end.exit_code != 42) {
      throw std::runtime_error(name + ": not a valid test: " + validator.filename().string() + ", " +
                               (r.wall_killed ? "killed after " + std::to_string(r.wall_seconds) + " s"
                                              : ending_text(r.end)) +
                               "\n  regenerate: " + regenerate);
    }
    if (!fs::exists(file)) {
      throw std::runtime_error(name + ": " + validator.filename().string() + " accepts the test but wrote no report (" +
                               file.string() + ")");
    }
    report = proc::slurp(file);
    fs::remove(file);
  }
  try {
    validator_report read = read_validator_report(*report);
    if (!cached) cache_put(cache, "reports", key, *report);
    return read;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(name + ": the report of " + validator.filename().string() + " on it: " + e.what());
  }
}

// The shell line that writes the test of `line`: its generator's, or for a
// hand-made test the copy of its file.
std::string regenerate_line(const test_line& line, const settings& s) {
  return from_file(line) ? shell_line({"cat", {line.file.string()}}) : shell_line(resolve(line.command, s.bin));
}

// Validates the test in `text` and writes its answer, the answer skipped
// when the cache holds it (cache.h); `write_input` writes `text` to `input`
// first, where no generator wrote it.
test_case finish_test(const task_manifest& task, const check& c, const std::string& text,
                      const std::string& name, const std::string& regenerate, const fs::path& input,
                      const fs::path& bin, const fs::path& cache, bool write_input = false) {
  if (write_input) proc::write_file(input, text);
  test_case t;
  t.name = name;
  t.regenerate = regenerate;
  t.input = input;
  t.answer = input.string() + ".a";
  t.input_hash = std::hash<std::string>{}(text);
  validator_report report = report_of(task, text, name, regenerate, input, bin, cache);
  t.quantities = std::move(report.quantities);
  t.reached = std::move(report.reached);
  t.classes = std::move(report.classes);
  t.in_class = std::move(report.in_class);
  // An answer is kept by what makes it (check::answer_key); a binary that
  // cannot be read keeps none, and the answer's own run says why.
  std::string answer_key;
  try {
    if (!cache.empty()) {
      std::vector<std::string> parts = c.answer_key();
      parts.insert(parts.end(), {task.name, text});
      answer_key = cache_key(parts);
    }
  } catch (const std::runtime_error&) {
  }
  if (const std::optional<std::string> cached = cache_get(cache, "answers", answer_key)) {
    proc::write_file(t.answer, *cached);
    return t;
  }
  std::string answer;
  try {
    answer = c.answer_of(t, text);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": no reference answer: " + e.what() + "\n  regenerate: " +
                             regenerate);
  }
  proc::write_file(t.answer, answer);
  cache_put(cache, "answers", answer_key, answer);
  return t;
}

// A bound or class line that names a quantity or class that the task's
// validator does not report is a fault of the manifest: told, every one,
// once the tests are made (their reports give the names) and before any
// program runs.
void stop_on_name_faults(const task_manifest& task, const std::vector<test_case>& tests) {
  const reported_lists lists = task_lists(tests);
  std::vector<std::string> quantities, classes;
  for (const task_quantity& q : lists.quantities) quantities.push_back(q.name);
  for (const task_class& k : lists.classes) classes.push_back(k.name);
  const std::vector<std::string> faults = manifest_name_faults(task, quantities, classes);
  if (faults.empty()) return;
  std::string text;
  for (const std::string& f : faults) text += (text.empty() ? "" : "\nrunner: ") + f;
  throw std::runtime_error(text);
}

}  // namespace

test_case make_test_from_text(const task_manifest& task, const check& c, const std::string& text,
                              const std::string& name, const std::string& regenerate,
                              const fs::path& input, const fs::path& bin) {
  return finish_test(task, c, text, name, regenerate, input, bin, {}, true);
}

test_case make_test(const task_manifest& task, const check& c,
                    const std::vector<std::string>& generator, const std::string& name,
                    const fs::path& input, const settings& s) {
  const proc::command cmd = resolve(generator, s.bin);
  const std::string regenerate = shell_line(cmd);
  auto generate = [&](const fs::path& to) {
    const proc::limited_run g = proc::run_limited(cmd, "/dev/null", to, 60, 120);
    if (g.wall_killed || g.end.signal != 0 || g.end.exit_code != 0) {
      throw std::runtime_error(name + ": the generator failed, " + ending_text(g.end) +
                               "\n  regenerate: " + regenerate);
    }
    return proc::slurp(to);
  };
  std::string key;
  try {
    if (!s.cache.empty()) {
      std::vector<std::string> key_parts = {file_hash(cmd.path)};
      key_parts.insert(key_parts.end(), cmd.args.begin(), cmd.args.end());
      key = cache_key(key_parts);
    }
  } catch (const std::runtime_error&) {
    // No generator to hash: the run below fails and says why.
  }
  const std::optional<std::string> cached = cache_get(s.cache, "tests", key);
  std::string text;
  if (cached) {
    text = *cached;
    proc::write_file(input, text);
  } else {
    text = generate(input);
  }
  if (s.check_deterministic) {
    const fs::path again = input.string() + ".again";
    const std::string second = generate(again);
    fs::remove(again);
    if (std::optional<std::string> d = first_line_difference(text, second)) {
      throw std::runtime_error(name + ": the generator is not deterministic, " +
                               (cached ? "this run differs from the cached test at " : "the second run differs at ") +
                               *d + "\n  regenerate: " + regenerate);
    }
  }
  if (!cached) cache_put(s.cache, "tests", key, text);
  test_case t = finish_test(task, c, text, name, regenerate, input, s.bin, s.cache);
  t.size = size_of(generator);
  return t;
}

std::string test_name(const task_manifest& task, std::size_t i) {
  const std::size_t n_tests = task.tests.size();
  const std::size_t width = n_tests < 100 ? 2 : std::to_string(n_tests).size();
  std::string number = std::to_string(i + 1);
  number.insert(0, width - std::min(width, number.size()), '0');
  return task.name + "/" + number;
}

std::vector<test_case> make_tests(const task_manifest& task, const check& c, const fs::path& work,
                                  const settings& s,
                                  const std::function<void(const std::string&)>& progress,
                                  const run_choice& choice) {
  fs::create_directories(work);
  const std::size_t n_tests = task.tests.size();
  std::vector<test_case> tests(n_tests);
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < n_tests; ++i) {
    if (choice.test(i)) {
      chosen.push_back(i);
    } else {
      tests[i].name = test_name(task, i);
      tests[i].regenerate = regenerate_line(task.tests[i], s);
    }
  }
  std::atomic<std::size_t> made{0};
  std::mutex progress_lock;
  parallel_for(chosen.size(), s.jobs, [&](std::size_t k) {
    const std::size_t i = chosen[k];
    const std::string name = test_name(task, i);
    const std::string number = name.substr(task.name.size() + 1);
    {
      const slot_guard slot(s.slots, false, slot_priority::test);
      const test_line& line = task.tests[i];
      tests[i] = from_file(line) ? finish_test(task, c, proc::slurp(line.file), name, regenerate_line(line, s),
                                               work / number, s.bin, s.cache, true)
                                 : make_test(task, c, line.command, name, work / number, s);
    }
    std::lock_guard<std::mutex> lock(progress_lock);
    progress("tests " + std::to_string(++made) + "/" + std::to_string(chosen.size()));
  });
  task_lists(tests);  // throws when two reports list other quantities or classes
  // Two tests with one input are one test, counted twice. Inputs are
  // compared by the hash taken as each was made; only tests of equal hashes
  // are read again, to tell a repeat from a collision.
  std::multimap<std::size_t, std::size_t> by_hash;
  for (std::size_t i : chosen) {
    auto [first, last] = by_hash.equal_range(tests[i].input_hash);
    std::string text;
    if (first != last) text = proc::slurp(tests[i].input);
    auto it = std::find_if(first, last,
                           [&](const auto& e) { return proc::slurp(tests[e.second].input) == text; });
    by_hash.emplace(tests[i].input_hash, i);
    if (it != last) {
      throw std::runtime_error(tests[i].name + ": the same input as " + tests[it->second].name +
                               "\n  regenerate: " + tests[i].regenerate);
    }
  }
  return tests;
}

task_outcome verify_task(const task_manifest& task, const check& c, const fs::path& dir,
                         const settings& shared, const std::function<void(const std::string&)>& progress,
                         const run_choice& choice,
                         const std::function<void(std::size_t, const task_outcome&)>& program_done) {
  task_outcome out;
  out.choice = choice;
  try {
    out.tests = make_tests(task, c, dir / task.name, shared, progress, choice);
    stop_on_name_faults(task, out.tests);
    // A dialogue waits on its peer far more than it computes, and a stalled
    // one waits out the wall clock: a task of dialogues takes no slot, so
    // that its waits leave the cores to the other tasks' runs. Its own
    // threads still bound how many of its runs go at once.
    settings s = shared;
    if (c.interactive()) s.slots = nullptr;
    run_plan_on_slots(task, c, plan_runs(task, choice), s, out, progress, program_done);
  } catch (...) {
    if (!proc::runs_stopped()) throw;
    out.incomplete = true;
  }
  return out;
}

}  // namespace runner
