// Verifying one task; see verify.h.
#include "verify/verify.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "verify/cache.h"
#include "verify/expectations.h"
#include "task/formatted.h"
#include "verify/judge_limits.h"
#include "verify/time_window.h"
#include "package/package.h"
#include "interact.h"
#include "task/test_formats.h"

namespace fs = std::filesystem;

namespace runner {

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

std::string ending_text(const proc::process_end& end) {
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

// Why a run is a time-out, with the limit it was judged against: over on
// CPU says more than the wall clock, which also catches sleepers.
std::string time_out_detail(const task_manifest& task, double cpu_seconds, double wall_seconds) {
  return cpu_seconds > task.time_limit
             ? formatted("%.2f s of CPU, limit ", cpu_seconds) + seconds_text(task.time_limit)
             : formatted("killed after %.2f s of real time, limit ", wall_seconds) +
                   seconds_text(wall_limit(task));
}

std::string mib_text(long kib) { return std::to_string(kib / 1024) + " MiB"; }

std::string memory_limit_text(const task_manifest& task) {
  return ", limit " + std::to_string(task.memory_limit_mib) + " MiB";
}

// The limits a program runs under, beside the CPU and wall limits, and
// its sandbox unless the runner was told to run without (settings::sandbox).
proc::run_limits space_limits(const task_manifest& task, bool sandbox) {
  return {.memory_mib = task.memory_limit_mib, .output_mib = task.output_limit_mib, .sandbox = sandbox};
}

// Ranks the ways a run can break the limits: time, then what the keeper
// stopped it for (process.h), then memory at the peak or an allocation the
// ceiling refused, then the exit. Returns false when it broke none.
bool over_limits(const task_manifest& task, bool killed, const proc::process_end& end, run_result& r) {
  const bool over_cpu = end.cpu_seconds > task.time_limit || end.signal == SIGXCPU ||
                        end.stopped == proc::stop_reason::time;
  if (over_cpu || (killed && end.stopped == proc::stop_reason::none)) {
    r.v = verdict::TL;
    r.detail = time_out_detail(task, end.cpu_seconds, r.wall_seconds);
  } else if (end.stopped == proc::stop_reason::memory) {
    r.v = verdict::ML;
    r.detail = "stopped past the memory limit of " + std::to_string(task.memory_limit_mib) +
               " MiB, " + mib_text(end.peak_kib) + " at the peak";
  } else if (end.stopped == proc::stop_reason::output) {
    r.v = verdict::OLE;
    r.detail = "stopped past the output limit of " + std::to_string(task.output_limit_mib) + " MiB";
  } else if (end.stopped == proc::stop_reason::processes) {
    r.v = verdict::RE;
    r.detail = "stopped with more than " + std::to_string(proc::max_processes) + " processes at once";
  } else if (end.peak_kib > task.memory_limit_mib * 1024) {
    r.v = verdict::ML;
    r.detail = mib_text(end.peak_kib) + " at the peak" + memory_limit_text(task);
  } else if (proc::memory_refused(end)) {
    r.v = verdict::ML;
    r.detail = "an allocation was refused (" + first_line(end.err) + "), " + mib_text(end.peak_kib) +
               " at the peak" + memory_limit_text(task);
  } else if (end.signal != 0 || end.exit_code != 0) {
    r.v = verdict::RE;
    r.detail = ending_text(end);
  } else {
    return false;
  }
  return true;
}

run_result interactive_run(const task_manifest& task, const proc::command& program,
                           const proc::command& judge, bool sandbox) {
  const interact::outcome i = interact::run(program, judge, wall_limit(task),
                                            interact::verdict_channel::result_file,
                                            space_limits(task, sandbox));
  run_result r;
  r.cpu_seconds = i.program.cpu_seconds;
  r.wall_seconds = i.program_wall_seconds;
  r.peak_kib = i.program.peak_kib;
  r.queries = i.report.queries;
  const interact::verdict said = i.report.verdict;
  const bool rejected =
      said == interact::verdict::wrong_answer || said == interact::verdict::protocol_violation;
  run_result limits = r;
  const bool broke = over_limits(task, i.timed_out, i.program, limits);
  // A judge that rejected the dialogue before the program ended decides it,
  // however the program ends afterwards. Ends seen in the same wake-up are
  // reaped program first, so they count as the program's; but a program
  // killed by SIGPIPE wrote to a judge that had already gone.
  const bool judge_first =
      i.judge_wall_seconds < i.program_wall_seconds || i.program.signal == SIGPIPE;
  // No verdict is the judge's failure when the program ran within its
  // limits, and also when the judge ended first: the program is killed then
  // (interact.h), which is not its own doing.
  const bool judge_failed =
      !rejected && said != interact::verdict::accepted && (!broke || (judge_first && !i.timed_out));
  if (rejected && (!broke || judge_first)) {
    r.v = said == interact::verdict::wrong_answer ? verdict::WA : verdict::PE;
    r.detail = i.report.message;
  } else if (judge_failed) {
    r.v = verdict::FAIL;
    r.detail = "the judge gave no verdict: " + first_line(i.judge.err);
  } else if (broke) {
    r = limits;
  } else {
    r.v = verdict::OK;
  }
  return r;
}

// How far within the limit, either way, the load of the other cores may
// have decided a run's verdict (near_the_limit).
constexpr double near_band = 0.2;

// A batch run, judged when it ended within the limits, stopped past
// `cpu_stop` seconds of CPU. Its output lives only as long as the judging.
run_result batch_run(const task_manifest& task, const check& c, const test_case& t,
                     const proc::command& program, std::size_t p, double cpu_stop, bool sandbox) {
  const fs::path output = t.input.string() + "." + std::to_string(p) + ".out";
  const proc::limited_run lr = proc::run_limited(program, t.input, output, cpu_stop, wall_limit(task),
                                                 space_limits(task, sandbox));
  run_result r;
  r.cpu_seconds = lr.end.cpu_seconds;
  r.wall_seconds = lr.wall_seconds;
  r.peak_kib = lr.end.peak_kib;
  if (!over_limits(task, lr.wall_killed, lr.end, r)) {
    const judgement j = c.judge(t, output);
    r.v = j.v;
    r.detail = j.detail;
  }
  std::error_code ignored;
  fs::remove(output, ignored);
  return r;
}

}  // namespace

// A run whose verdict a run alone might change: its CPU time within 20 % of
// the limit either way, or a TL by the wall clock while it was computing
// (a quarter of the real time or more on CPU), which the load may have
// held back. CPU time far past the limit stays past it, and a program
// that waited (a sleeper, a stalled dialogue) waits again.
bool near_the_limit(const task_manifest& task, const run_result& r) {
  const double cpu = r.cpu_seconds, limit = task.time_limit;
  if (cpu >= (1 - near_band) * limit && cpu <= (1 + near_band) * limit) return true;
  return r.v == verdict::TL && cpu < (1 - near_band) * limit && cpu >= 0.25 * r.wall_seconds;
}

namespace {

// run_one, stopping a batch run past `cpu_stop` seconds of CPU.
run_result run_until(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                     const settings& s, double cpu_stop) {
  return run_build(task, c, t, resolve(task.programs[p].command, s.bin), p, cpu_stop, s.sandbox);
}

// A run made under a longer limit, as the task's own limit judges it: past
// its CPU limit or its wall clock, a time-out.
run_result under_the_limit(const task_manifest& task, const run_result& longer) {
  run_result r = longer;
  if (r.cpu_seconds > task.time_limit || r.wall_seconds > wall_limit(task)) {
    r.v = verdict::TL;
    r.detail = time_out_detail(task, r.cpu_seconds, wall_limit(task));
  }
  return r;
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
  const std::optional<std::string> cached = cache_get(cache, "answers", key);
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
  std::string answer;
  try {
    answer = c.answer(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": no reference answer: " + e.what() + "\n  regenerate: " +
                             regenerate);
  }
  proc::write_file(t.answer, answer);
  cache_put(cache, "answers", key, answer);
  cache_put(cache, "reached", key, measured_text(t));
  return t;
}

}  // namespace

proc::command resolve(const std::vector<std::string>& words, const fs::path& bin) {
  return {(bin / words.at(0)).string(), {words.begin() + 1, words.end()}};
}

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

run_result run_build(const task_manifest& task, const check& c, const test_case& t,
                     const proc::command& program, std::size_t p, double cpu_stop, bool sandbox) {
  run_result r = c.interactive() ? interactive_run(task, program, c.interactor(t), sandbox)
                                 : batch_run(task, c, t, program, p, cpu_stop, sandbox);
  r.sandboxed = sandbox;
  return r;
}

// Stopped past the top of the band, a time-out is past the limit by more
// than the load explains, so it is not run again.
run_result run_one(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                   const settings& s) {
  return run_until(task, c, t, p, s, (1 + near_band) * task.time_limit + 0.01);
}

std::vector<test_case> make_tests(const task_manifest& task, const check& c, const fs::path& work,
                                  const settings& s,
                                  const std::function<void(const std::string&)>& progress) {
  fs::create_directories(work);
  const std::size_t n_tests = task.tests.size();
  const int width = n_tests < 100 ? 2 : static_cast<int>(std::to_string(n_tests).size());
  std::vector<test_case> tests(n_tests);
  std::atomic<std::size_t> made{0};
  std::mutex progress_lock;
  parallel_for(n_tests, s.jobs, [&](std::size_t i) {
    std::string number = std::to_string(i + 1);
    number.insert(0, width - number.size(), '0');
    {
      const slot_guard slot(s.slots, false, slot_priority::test);
      tests[i] = make_test(task, c, task.tests[i].command, task.name + "/" + number, work / number, s);
    }
    std::lock_guard<std::mutex> lock(progress_lock);
    progress("tests " + std::to_string(++made) + "/" + std::to_string(n_tests));
  });
  // Two tests with one input are one test, counted twice. Inputs are
  // compared by the hash taken as each was made; only tests of equal hashes
  // are read again, to tell a repeat from a collision.
  std::multimap<std::size_t, std::size_t> by_hash;
  for (std::size_t i = 0; i < n_tests; ++i) {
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
                         const settings& shared, const std::function<void(const std::string&)>& progress) {
  task_outcome out;
  out.tests = make_tests(task, c, dir / task.name, shared, progress);
  // A dialogue waits on its peer far more than it computes, and a stalled
  // one waits out the wall clock: a task of dialogues takes no slot, so
  // that its waits leave the cores to the other tasks' runs. Its own
  // threads still bound how many of its runs go at once.
  settings s = shared;
  if (c.interactive()) s.slots = nullptr;
  const std::size_t n_tests = task.tests.size(), n_programs = task.programs.size();
  std::mutex progress_lock;
  auto report = [&](const std::string& state) {
    std::lock_guard<std::mutex> lock(progress_lock);
    progress(state);
  };
  out.runs.assign(n_tests, std::vector<run_result>(n_programs));
  out.margin_runs.assign(n_programs, std::nullopt);
  std::vector<char> times_out(n_programs);  // filed under time_limit_exceeded
  for (std::size_t p = 0; p < n_programs; ++p) {
    times_out[p] = submission_folder(task, p) == folder_of(verdict::TL);
  }
  std::vector<std::vector<char>> ran(n_tests, std::vector<char>(n_programs, 0));
  std::atomic<std::size_t> done{0};
  std::size_t n_runs = 0;
  for (std::size_t i = 0; i < n_tests; ++i) {
    for (std::size_t p = 0; p < n_programs; ++p) n_runs += skipped(task, i, p) ? 0 : 1;
  }
  auto count_run = [&] { report("runs " + std::to_string(++done) + "/" + std::to_string(n_runs)); };
  // Where the manifest allows OK and TL alike (a time-out's tests), the
  // load cannot make a run break it: such a run stops at the limit itself
  // and is never run again alone. Whether the load made a time-out of it
  // is the margin's to tell: a time-out must run past the margin.
  auto either_way = [&](std::size_t i, std::size_t p) {
    return allowed(task, i, p, verdict::OK) && allowed(task, i, p, verdict::TL);
  };
  // The runs not made yet of the programs `wanted` picks, in parallel. The
  // manifests list tests from small to large: the long runs go first, so
  // that none is left for the end with the other cores idle.
  auto run_rest = [&](auto wanted, double priority) {
    std::vector<std::pair<std::size_t, std::size_t>> todo;
    for (std::size_t i = n_tests; i-- > 0;) {
      for (std::size_t p = 0; p < n_programs; ++p) {
        if (wanted(p) && !skipped(task, i, p) && ran[i][p] == 0) todo.push_back({i, p});
      }
    }
    parallel_for(todo.size(), s.jobs, [&](std::size_t k) {
      auto [i, p] = todo[k];
      {
        const slot_guard slot(s.slots, false, priority);
        out.runs[i][p] = either_way(i, p)
                             ? run_until(task, c, out.tests[i], p, s, task.time_limit + 0.01)
                             : run_one(task, c, out.tests[i], p, s);
      }
      ran[i][p] = 1;
      count_run();
    });
  };
  // Those close to the limit, where the other core's load may have decided,
  // again alone.
  auto rerun_near = [&](auto wanted) {
    for (std::size_t i = 0; i < n_tests; ++i) {
      for (std::size_t p = 0; p < n_programs; ++p) {
        if (wanted(p) && ran[i][p] != 0 && !either_way(i, p) && near_the_limit(task, out.runs[i][p])) {
          report("running " + out.tests[i].name + " " + task.programs[p].label + " alone");
          const slot_guard all(s.slots, true);
          out.runs[i][p] = run_one(task, c, out.tests[i], p, s);
        }
      }
    }
  };
  // First the programs that no margin concerns, then the time-outs, the
  // longest runs, on slots of their own priority. The reruns alone wait
  // for the end, when they hold up no other run.
  auto others = [&](std::size_t p) { return times_out[p] == 0; };
  auto time_outs = [&](std::size_t p) { return times_out[p] != 0; };
  run_rest(others, task.time_limit);
  const double margin = window_of(task).margin;
  task_manifest longer = task;
  longer.time_limit = margin + 0.05;
  auto to_the_margin = [&](std::size_t i, std::size_t p) {
    const slot_guard slot(s.slots, false, slot_priority::time_out);
    return run_until(longer, c, out.tests[i], p, s, longer.time_limit);
  };
  // A time-out's tests in judge order, each run up to the margin, until one
  // takes it past the margin (or fails): that run is also its run under the
  // limit there, so the test where it first times out runs once, not twice.
  std::vector<std::size_t> timing_out;
  for (std::size_t p = 0; p < n_programs; ++p) {
    if (times_out[p] != 0) timing_out.push_back(p);
  }
  parallel_for(timing_out.size(), s.jobs, [&](std::size_t k) {
    const std::size_t p = timing_out[k];
    report("running " + task.programs[p].label + " to the margin");
    for (std::size_t i : judge_order(task)) {
      if (skipped(task, i, p)) continue;
      const run_result r = to_the_margin(i, p);
      out.runs[i][p] = under_the_limit(task, r);
      ran[i][p] = 1;
      count_run();
      if (out.runs[i][p].v != verdict::TL) continue;
      out.margin_runs[p] = r;
      if (margin_decided(r, margin)) break;
    }
  });
  run_rest(time_outs, slot_priority::time_out);
  rerun_near([](std::size_t) { return true; });
  // One that timed out nowhere meets a judge's margin on the tests it skips.
  for (std::size_t p : timing_out) {
    if (out.margin_runs[p]) continue;
    for (std::size_t i : margin_tests(task, out, p)) {
      out.margin_runs[p] = to_the_margin(i, p);
      if (margin_decided(*out.margin_runs[p], margin)) break;
    }
  }
  return out;
}

}  // namespace runner
