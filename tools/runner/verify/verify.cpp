// Verifying one task; see verify.h.
#include "verify/verify.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "task/test_formats.h"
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

// What a test's parse measured, as the cache keeps it: a line "least
// greatest" (or "-" when nothing) per quantity, then one line of a 0 or 1
// per class.
std::string measured_text(const test_case& t) {
  std::string text;
  for (const formats::extent& e : t.reached) {
    text += e.any ? std::to_string(e.least) + " " + std::to_string(e.greatest) + "\n" : "-\n";
  }
  for (bool in : t.in_class) text += in ? '1' : '0';
  return text + "\n";
}

void measured_from_text(const std::string& text, test_case& t) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) return;  // measured_text writes the classes' line always
  for (char bit : lines.back()) t.in_class.push_back(bit == '1');
  lines.pop_back();
  for (const std::string& line : lines) {
    formats::extent e;
    if (line != "-") {
      std::istringstream numbers(line);
      long long least = 0, greatest = 0;
      numbers >> least >> greatest;
      e.add(least);
      e.add(greatest);
    }
    t.reached.push_back(e);
  }
}

// Validates the test already written to `input` and writes its answer,
// both skipped when the cache holds the answer (cache.h).
test_case finish_test(const task_manifest& task, const check& c, const std::string& text,
                      const std::string& name, const std::string& regenerate, const fs::path& input,
                      const fs::path& cache) {
  test_case t;
  t.name = name;
  t.regenerate = regenerate;
  t.input = input;
  t.answer = input.string() + ".a";
  t.input_hash = std::hash<std::string>{}(text);
  const std::string key =
      cache.empty() ? "" : cache_key({file_hash("/proc/self/exe"), task.name, text});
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
  const std::optional<std::string> cached = cache_get(cache, "answers", answer_key);
  const std::optional<std::string> cached_reach = cache_get(cache, "reached", key);
  if (cached && cached_reach) {
    proc::write_file(t.answer, *cached);
    measured_from_text(*cached_reach, t);
    return t;
  }
  try {
    measured m = measure_test(task.format, text);
    t.reached = std::move(m.reached);
    t.in_class = std::move(m.in_class);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": not a valid test: " + e.what() + "\n  regenerate: " + regenerate);
  }
  for (const task_class& own : c.own_classes()) t.in_class.push_back(own.holds(text));
  // A rebuilt runner measures the test again, and keeps an answer that
  // its maker still gives.
  std::string answer;
  try {
    answer = cached ? *cached : c.answer_of(t, text);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": no reference answer: " + e.what() + "\n  regenerate: " +
                             regenerate);
  }
  proc::write_file(t.answer, answer);
  if (!cached) cache_put(cache, "answers", answer_key, answer);
  cache_put(cache, "reached", key, measured_text(t));
  return t;
}

}  // namespace

test_case make_test_from_text(const task_manifest& task, const check& c, const std::string& text,
                              const std::string& name, const std::string& regenerate,
                              const fs::path& input) {
  proc::write_file(input, text);
  return finish_test(task, c, text, name, regenerate, input, {});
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
  test_case t = finish_test(task, c, text, name, regenerate, input, s.cache);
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
      tests[i].regenerate = shell_line(resolve(task.tests[i].command, s.bin));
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
      tests[i] = make_test(task, c, task.tests[i].command, name, work / number, s);
    }
    std::lock_guard<std::mutex> lock(progress_lock);
    progress("tests " + std::to_string(++made) + "/" + std::to_string(chosen.size()));
  });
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
