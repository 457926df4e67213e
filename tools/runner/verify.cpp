// Verifying one task; see verify.h.
#include "verify.h"

#include <malloc.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "interact.h"
#include "test_formats.h"

namespace fs = std::filesystem;

namespace {

// Calls f(0), ..., f(n - 1) on `jobs` threads; rethrows the first exception.
template <typename F>
void parallel_for(std::size_t n, int jobs, F f) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr first;
  std::mutex m;
  auto work = [&] {
    for (std::size_t i; (i = next++) < n;) {
      try {
        f(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(m);
        if (!first) first = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (first) std::rethrow_exception(first);
}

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

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string seconds_text(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

std::string ending_text(const process_end& end) {
  std::string text = end.signal != 0
                         ? "killed by signal " + std::to_string(end.signal) + " (" +
                               sigabbrev_np(end.signal) + ")"
                         : "exit status " + std::to_string(end.exit_code);
  const std::string err = first_line(end.err);
  return err.empty() ? text : text + ": " + err;
}

// Real time a run may take: twice its CPU limit, and a second more, so that
// a program over the CPU limit is still caught by its CPU time when it has
// to share the cores.
double wall_limit(const task_manifest& task) { return 2 * task.time_limit + 1; }

// A run that ended on its own within the limits waits for its check.
struct pending_run {
  run_result r;
  bool finished = false;
};

fs::path output_of(const test_case& t, std::size_t p) {
  return t.input.string() + "." + std::to_string(p) + ".out";
}

// Ranks the ways a run can break the limits: time, then memory, then the
// exit. Returns false when it broke none.
bool over_limits(const task_manifest& task, bool killed, const process_end& end, run_result& r) {
  if (killed || end.cpu_seconds > task.time_limit || end.signal == SIGXCPU) {
    r.v = verdict::TL;
    // Over on CPU says more than the wall clock, which also catches sleepers.
    r.detail = end.cpu_seconds > task.time_limit
                   ? seconds_text(end.cpu_seconds) + " of CPU"
                   : "killed after " + seconds_text(r.wall_seconds) + " of real time";
  } else if (end.peak_kib > task.memory_limit_mib * 1024) {
    r.v = verdict::ML;
    r.detail = std::to_string(end.peak_kib / 1024) + " MiB at the peak";
  } else if (end.signal != 0 || end.exit_code != 0) {
    r.v = verdict::RE;
    r.detail = ending_text(end);
  } else {
    return false;
  }
  return true;
}

pending_run interactive_run(const task_manifest& task, const test_case& t, const command& program,
                            const settings& s) {
  command judge = resolve(task.judge, s.bin);
  judge.args.push_back(t.input.string());
  const interaction i = interact(program, judge, wall_limit(task));
  pending_run run;
  run_result& r = run.r;
  r.cpu_seconds = i.program.cpu_seconds;
  r.wall_seconds = i.program_wall_seconds;
  r.peak_kib = i.program.peak_kib;
  r.queries = i.report.queries;
  const std::string& word = i.report.verdict;
  const bool rejected = word == "wrong-answer" || word == "protocol-violation";
  run_result limits = r;
  const bool broke = over_limits(task, i.timed_out, i.program, limits);
  // A judge that rejected the dialogue before the program ended decides it,
  // however the program ends afterwards. Ends seen in the same wake-up are
  // reaped program first, so they count as the program's; but a program
  // killed by SIGPIPE wrote to a judge that had already gone.
  const bool judge_first =
      i.judge_wall_seconds < i.program_wall_seconds || i.program.signal == SIGPIPE;
  if (rejected && (!broke || judge_first)) {
    r.v = word == "wrong-answer" ? verdict::WA : verdict::PE;
    r.detail = i.report.message;
  } else if (broke) {
    r = limits;
  } else if (word == "accepted") {
    r.v = verdict::OK;
  } else {
    r.v = verdict::FAIL;
    r.detail = "the judge gave no verdict: " + first_line(i.judge.err);
  }
  return run;
}

pending_run execute(const task_manifest& task, const test_case& t, std::size_t p,
                    const settings& s) {
  const command program = resolve(task.programs[p], s.bin);
  if (task.check == "judge") return interactive_run(task, t, program, s);
  const limited_run lr =
      run_limited(program, t.input, output_of(t, p), task.time_limit, wall_limit(task));
  pending_run run;
  run.r.cpu_seconds = lr.end.cpu_seconds;
  run.r.wall_seconds = lr.wall_seconds;
  run.r.peak_kib = lr.end.peak_kib;
  run.finished = !over_limits(task, lr.wall_killed, lr.end, run.r);
  return run;
}

bool near_the_limit(const task_manifest& task, const run_result& r) {
  return r.v == verdict::TL || r.cpu_seconds >= 0.8 * task.time_limit;
}

// Checks the finished runs of one test. The first program's output is the
// answer for agree, and for region, once accepted, the answer exported.
void judge_test(const task_manifest& task, test_case& t, std::vector<pending_run>& runs,
                const settings& s) {
  for (std::size_t p = 0; p < runs.size(); ++p) {
    if (!runs[p].finished) continue;
    judgement j;
    if (task.check == "agree" && p == 0) {
      fs::copy_file(output_of(t, 0), t.answer, fs::copy_options::overwrite_existing);
    } else {
      j = check_output(task.check, t, output_of(t, p), s.bin);
    }
    if (task.check == "region" && p == 0 && j.v == verdict::OK) {
      fs::copy_file(output_of(t, 0), t.answer, fs::copy_options::overwrite_existing);
    }
    runs[p].r.v = j.v;
    runs[p].r.detail = j.detail;
  }
  std::error_code ignored;
  for (std::size_t p = 0; p < runs.size(); ++p) fs::remove(output_of(t, p), ignored);
}

}  // namespace

verdict expected_verdict(const task_manifest& task, std::size_t test, std::size_t p) {
  const auto& expect = task.tests[test].expect;
  auto it = expect.find(join_words(task.programs[p]));
  return it == expect.end() ? verdict::OK : it->second;
}

command resolve(const std::vector<std::string>& words, const fs::path& bin) {
  return {(bin / words.at(0)).string(), {words.begin() + 1, words.end()}};
}

std::string shell_line(const command& cmd) {
  std::vector<std::string> words = {cmd.path};
  words.insert(words.end(), cmd.args.begin(), cmd.args.end());
  std::string line;
  for (const std::string& w : words) {
    bool plain = !w.empty();
    for (char c : w) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./=+-:,@%", c));
    if (!line.empty()) line += ' ';
    if (plain) {
      line += w;
    } else {
      line += '\'';
      for (char c : w) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
      line += '\'';
    }
  }
  return line;
}

namespace {

// Validates the test already written to `input` and prepares its answer.
test_case finish_test(const task_manifest& task, const std::string& text, const std::string& name,
                      const std::string& regenerate, const fs::path& input) {
  test_case t;
  t.name = name;
  t.regenerate = regenerate;
  t.input = input;
  t.answer = input.string() + ".a";
  try {
    validate_test(task.format, text);
    prepare_answer(task.check, text, t);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": not a valid test: " + e.what() + "\n  regenerate: " +
                             regenerate);
  }
  return t;
}

}  // namespace

test_case make_test_from_text(const task_manifest& task, const std::string& text,
                              const std::string& name, const std::string& regenerate,
                              const fs::path& input) {
  write_file(input, text);
  return finish_test(task, text, name, regenerate, input);
}

test_case make_test(const task_manifest& task, const std::vector<std::string>& generator,
                    const std::string& name, const fs::path& input, const settings& s) {
  const command cmd = resolve(generator, s.bin);
  const std::string regenerate = shell_line(cmd);
  auto generate = [&](const fs::path& to) {
    const limited_run g = run_limited(cmd, "/dev/null", to, 60, 120);
    if (g.wall_killed || g.end.signal != 0 || g.end.exit_code != 0) {
      throw std::runtime_error(name + ": the generator failed, " + ending_text(g.end) +
                               "\n  regenerate: " + regenerate);
    }
    return slurp(to);
  };
  const std::string text = generate(input);
  if (s.check_deterministic) {
    const fs::path again = input.string() + ".again";
    const std::string second = generate(again);
    fs::remove(again);
    if (std::optional<std::string> d = first_difference(text, second)) {
      throw std::runtime_error(name + ": the generator is not deterministic, the second run " +
                               "differs at " + *d + "\n  regenerate: " + regenerate);
    }
  }
  test_case t = finish_test(task, text, name, regenerate, input);
  t.size = size_of(generator);
  return t;
}

std::vector<run_result> run_test(const task_manifest& task, test_case& t, const settings& s) {
  std::vector<pending_run> runs;
  for (std::size_t p = 0; p < task.programs.size(); ++p) runs.push_back(execute(task, t, p, s));
  judge_test(task, t, runs, s);
  std::vector<run_result> results;
  for (const pending_run& r : runs) results.push_back(r.r);
  return results;
}

task_outcome verify_task(const task_manifest& task, const fs::path& dir, const settings& s,
                         const std::function<void(const std::string&)>& progress) {
  const fs::path work = dir / task.name;
  fs::create_directories(work);
  task_outcome out;
  const std::size_t n_tests = task.tests.size(), n_programs = task.programs.size();
  const int width = n_tests < 100 ? 2 : static_cast<int>(std::to_string(n_tests).size());
  out.tests.resize(n_tests);
  std::atomic<std::size_t> made{0};
  std::mutex progress_lock;
  auto report = [&](const std::string& state) {
    std::lock_guard<std::mutex> lock(progress_lock);
    progress(state);
  };
  parallel_for(n_tests, s.jobs, [&](std::size_t i) {
    std::string number = std::to_string(i + 1);
    number.insert(0, width - number.size(), '0');
    out.tests[i] = make_test(task, task.tests[i].command, task.name + "/" + number, work / number, s);
    report("tests " + std::to_string(++made) + "/" + std::to_string(n_tests));
  });
  // The answers' working memory would otherwise count in every child's peak:
  // a fork starts from the parent's resident size.
  malloc_trim(0);

  std::vector<std::vector<pending_run>> runs(n_tests, std::vector<pending_run>(n_programs));
  std::vector<std::pair<std::size_t, std::size_t>> todo;
  for (std::size_t i = 0; i < n_tests; ++i) {
    for (std::size_t p = 0; p < n_programs; ++p) {
      if (expected_verdict(task, i, p) != verdict::skip) todo.push_back({i, p});
    }
  }
  std::atomic<std::size_t> done{0};
  parallel_for(todo.size(), s.jobs, [&](std::size_t k) {
    auto [i, p] = todo[k];
    runs[i][p] = execute(task, out.tests[i], p, s);
    report("runs " + std::to_string(++done) + "/" + std::to_string(todo.size()));
  });
  // Close to the limit, the other core's load may have decided: again, alone.
  for (auto [i, p] : todo) {
    if (near_the_limit(task, runs[i][p].r)) {
      report("running " + out.tests[i].name + " " + join_words(task.programs[p]) + " alone");
      runs[i][p] = execute(task, out.tests[i], p, s);
    }
  }
  parallel_for(n_tests, s.jobs, [&](std::size_t i) { judge_test(task, out.tests[i], runs[i], s); });

  out.runs.assign(n_tests, std::vector<run_result>(n_programs));
  for (std::size_t i = 0; i < n_tests; ++i) {
    for (std::size_t p = 0; p < n_programs; ++p) {
      run_result& r = out.runs[i][p];
      r = runs[i][p].r;
      const verdict expected = expected_verdict(task, i, p);  // a skipped run is still `skip`
      if (r.v == expected) continue;
      std::string why = r.detail.empty() ? "" : ": " + r.detail;
      if (r.v == verdict::OK) why = ": the manifest no longer holds";
      out.failures.push_back(out.tests[i].name + " " + join_words(task.programs[p]) + ": " +
                             verdict_name(r.v) + ", expected " + verdict_name(expected) + why +
                             "\n  regenerate: " + out.tests[i].regenerate);
    }
  }
  return out;
}
