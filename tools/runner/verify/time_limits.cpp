// A jury's time-limit procedure; see time_limits.h.
#include "verify/time_limits.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "verify/expectations.h"
#include "task/counted.h"
#include "task/formatted.h"
#include "task/joined_source.h"
#include "verify/judge_limits.h"
#include "verify/time_window.h"

namespace fs = std::filesystem;

namespace runner {

const std::vector<std::string> judge_build = {"g++", "-x", "c++", "-std=gnu++17", "-O2", "-static"};

namespace {

constexpr int repeats = 3;       // runs alone of each figure's test
constexpr std::size_t slowest = 3;  // tests a bounding submission is timed on

// Without a newline, find gives npos and substr takes the whole text.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// The executable `name` from PATH (proc::find_on_path).
std::string on_path(const std::string& name) {
  std::string found = proc::find_on_path(name);
  if (found.empty()) throw std::runtime_error("no " + name + " on PATH: the judge builds need it");
  return found;
}

// Compiles program `p`'s shipped source in `work` with judge_build; the
// executable's command.
proc::command build(const task_manifest& task, std::size_t p, const fs::path& bin, const fs::path& work) {
  // The program is built from its joined source, not taken from `bin`, so that what is timed is
  // what a judge would compile. Standard output goes to a log in `work`, and the first line of
  // standard error explains a failed build.
  const program& prog = task.programs[p];
  if (prog.command.size() != 1) {
    throw std::runtime_error(task.path.string() + ": " + prog.label +
                             " takes arguments, which a judge does not pass");
  }
  const fs::path source = work / (prog.label + ".cpp"), exe = work / prog.label;
  proc::write_file(source, join_sources(bin, prog.label).text);
  std::vector<std::string> args(judge_build.begin() + 1, judge_build.end());
  // The source comes last because `-x c++` applies to the input files that follow it.
  args.insert(args.end(), {"-o", exe.string(), source.string()});
  // Generous limits, 600 s of CPU and 900 s of real time, that only keep a stuck compiler from
  // holding up the procedure.
  const proc::limited_run r =
      proc::run_limited({on_path(judge_build[0]), args}, "/dev/null", work / (prog.label + ".log"), 600, 900);
  if (r.wall_killed || r.end.signal != 0 || r.end.exit_code != 0) {
    throw std::runtime_error("the judge build of " + prog.label + " failed: " + first_line(r.end.err));
  }
  return {exe.string(), {}};
}

std::string verdict_text(const run_result& r) {
  return std::string(verdict_name(r.v)) + (r.detail.empty() ? "" : ": " + first_line(r.detail));
}

}  // namespace

// Builds the submissions that matter, then times them one run after another on the prepared tests.
// The earlier outcome only chooses and orders the tests; the figures come from the new runs.
// Broken expectations are gathered in m.failures so that one call can report several, while a
// failed build throws.
measurement measure_window(const task_manifest& task, const check& c, const task_outcome& outcome,
                           const settings& s, const fs::path& work,
                           const std::function<void(const std::string&)>& progress) {
  fs::create_directories(work);
  const std::size_t n_programs = task.programs.size(), n_tests = outcome.tests.size();
  std::vector<std::size_t> timed;
  for (std::size_t p = 0; p < n_programs; ++p) {
    // The others have no figure to give: neither do they bound the limit from below nor must they
    // time out on CPU.
    if (bounds_limit(task, p) || times_out_on_cpu(task, p)) timed.push_back(p);
  }
  // The builds are compiles, not timings: all at once.
  std::vector<proc::command> builds(n_programs);
  std::vector<std::string> build_errors(n_programs);
  {
    progress("building " + counted(timed.size(), "submission") + " as judges do");
    std::vector<std::thread> threads;
    for (std::size_t p : timed) {
      // Each thread writes only the slots of its own p, so no lock is needed. The exception is
      // kept as text because one that left the thread would end the whole process.
      threads.emplace_back([&, p] {
        try {
          builds[p] = build(task, p, s.bin, work);
        } catch (const std::exception& e) {
          build_errors[p] = e.what();
        }
      });
    }
    // All compiles must be over before the first timing, or they would compete with it for the
    // cores; the errors are also complete only now.
    for (std::thread& t : threads) t.join();
    for (const std::string& e : build_errors) {
      if (!e.empty()) throw std::runtime_error(e);
    }
  }
  measurement m;
  // Keeps the input's digest beside the test's command, so that a figure is tied to the very input
  // it was measured on.
  auto figure = [&](std::size_t p, std::size_t i, double seconds) {
    m.timings.push_back({task.programs[p].label, seconds, input_digest(proc::slurp(outcome.tests[i].input)),
                         task.tests[i].command, 0});
  };
  // A judge-build run, alone, that must get a verdict the manifest allows
  // (a time-out's, TL wherever it runs to the cap).
  auto run_alone = [&](const task_manifest& as, std::size_t i, std::size_t p, double cpu_stop) {
    progress("timing " + task.programs[p].label + " on " + outcome.tests[i].name);
    const run_result r = run_build(as, c, outcome.tests[i], builds[p], p, cpu_stop, s.sandbox);
    // The verdict is checked against the task's own manifest even when `as` carries the longer
    // limit. A failure is noted and the run still returned, so the timing goes on.
    if (!allowed(task, i, p, r.v) && !(r.v == verdict::TL && times_out_on_cpu(task, p))) {
      m.failures.push_back(task.name + ": the judge build of " + task.programs[p].label + " gets " +
                           verdict_text(r) + " on " + outcome.tests[i].name + ", which the manifest does not allow");
    }
    return r;
  };
  // The CPU time a time-out must reach. The larger of a factor and one whole second decides:
  // before `room`, a limit of 4 s with factor 2 gives max(8, 5) = 8, and a limit of 0.5 s gives
  // max(1, 1.5) = 1.5, where the factor alone would leave too little.
  const double cap =
      room * std::max(task.time_limit * task.time_limit_to_tle, task.time_limit + 1) + 0.01;
  // Under the task's own limit the wall clock, derived from time_limit, could kill the run before
  // it reached the cap.
  task_manifest to_cap = task;
  to_cap.time_limit = cap;
  for (std::size_t p : timed) {
    const std::string& label = task.programs[p].label;
    std::vector<std::size_t> order;
    if (bounds_limit(task, p)) {
      for (std::size_t i = 0; i < n_tests; ++i) {
        if (!skipped(task, i, p)) order.push_back(i);
      }
      // Slowest first by the earlier runs; tests with equal times keep their order in the task.
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return outcome.runs[a][p].cpu_seconds > outcome.runs[b][p].cpu_seconds;
      });
      // The min matters: resizing a shorter list up to `slowest` would add entries of 0, which are
      // the index of a real test.
      order.resize(std::min(order.size(), slowest));
      double most = -1;
      std::size_t at = 0;
      for (std::size_t i : order) {
        for (int k = 0; k < repeats; ++k) {
          // Stops a little past the limit, as run_one does: for a limit of 2 s, at 2.41 s of CPU.
          const run_result r = run_alone(task, i, p, (1 + 0.2) * task.time_limit + 0.01);
          if (r.cpu_seconds > most) most = r.cpu_seconds, at = i;
        }
      }
      // Rounded up, so that the figure never says less than was measured.
      const double seconds = std::ceil(most * 1000 - 1e-9) / 1000;
      figure(p, at, seconds);
      m.log.push_back(label + ": at most " + seconds_text(seconds) + " on " + outcome.tests[at].name + ", " +
                      counted(repeats, "run") + " on each of its " + counted(order.size(), "slowest test"));
      continue;
    }
    order = margin_tests(task, outcome, p);
    // The test most likely to reach the cap goes first, since the search stops at the first that
    // does. Among equal CPU times the larger input is tried first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const run_result &ra = outcome.runs[a][p], &rb = outcome.runs[b][p];
      if (ra.cpu_seconds != rb.cpu_seconds) return ra.cpu_seconds > rb.cpu_seconds;
      return outcome.tests[a].size > outcome.tests[b].size;
    });
    bool found = false;
    double most = 0;
    std::string most_on;
    for (std::size_t i : order) {
      run_result r = run_alone(to_cap, i, p, cap);
      if (r.cpu_seconds > most) most = r.cpu_seconds, most_on = outcome.tests[i].name;
      // Not slow enough here, so the next test is tried; `most` remembers how near it came, for
      // the message if none reaches the cap.
      if (r.cpu_seconds <= cap) continue;
      found = true;
      double least = r.cpu_seconds;
      // Counts from 1 because the run that found the test is the first of the repeats. The least
      // of them is kept, so every repeat lasted at least as long as the figure says.
      for (int k = 1; k < repeats; ++k) {
        r = run_alone(to_cap, i, p, cap);
        least = std::min(least, r.cpu_seconds);
        if (r.cpu_seconds <= cap) {
          m.failures.push_back(task.name + ": " + label + " ended after " + seconds_text(r.cpu_seconds) + " on " +
                               outcome.tests[i].name + ", before the " + seconds_text(cap) +
                               " it reached there in an earlier run");
        }
      }
      // Rounded down: the figure never says more than was reached.
      const double seconds = std::floor(least * 1000 + 1e-9) / 1000;
      figure(p, i, seconds);
      m.log.push_back(label + ": still running at " + seconds_text(seconds) + " on " + outcome.tests[i].name +
                      " in " + counted(repeats, "run"));
      break;
    }
    // No figure is recorded for this program then, only the failure.
    if (!found) {
      m.failures.push_back(task.name + ": " + label + " must time out, but its judge build never ran past " +
                           seconds_text(cap) + " of CPU (at most " + seconds_text(most) +
                           (most_on.empty() ? "" : ", on " + most_on) +
                           "); if the wall clock stops it, say so with `untimed " + label + " REASON`");
    }
  }
  return m;
}

std::string machine_text() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string model = "an unknown processor";
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
      // Skips the colon and the space after it: "model name : X" gives "X". The first processor
      // listed speaks for all.
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  utsname u{};
  uname(&u);
  std::string compiler = "g++";
  {
    const proc::temp_dir tmp("runner-gxx");
    const proc::limited_run r =
        proc::run_limited({on_path("g++"), {"-dumpfullversion"}}, "/dev/null", tmp.path / "version", 10, 20);
    // If the compiler does not answer properly, the text names g++ without a version.
    if (r.end.exit_code == 0 && r.end.signal == 0) compiler += " " + first_line(proc::slurp(tmp.path / "version"));
  }
  const std::time_t now = std::time(nullptr);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
  return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores, " + u.sysname + " " +
         u.release + ", " + compiler + ", " + date;
}

// Rewrites only its own lines: the new block takes the place of the first old one, later old ones
// are dropped, and everything else is copied through.
void record_window(const fs::path& path, const std::string& machine, const std::vector<timing_line>& timings) {
  std::string block = "timed_on " + machine + "\n";
  for (const timing_line& t : timings) {
    // Three decimals hold the figures exactly as measure_window rounded them, so printing does not
    // round a second time.
    block += "timing " + t.program + " " + formatted("%.3f", t.seconds) + " " + t.input_hash + " " +
             join_words(t.test) + "\n";
  }
  std::ifstream in(path);
  std::string text;
  bool placed = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    // An old no_time_window line gives way too, as the file now has a window. Comments and blank
    // lines have other keys and stay, so the heading added below is not added twice.
    if (key != "timed_on" && key != "timing" && key != "no_time_window") {
      text += line + "\n";
    } else if (!placed) {
      text += block;
      placed = true;
    }
  }
  if (!placed) {
    // Sets the block off with one blank line unless the text already ends in one. The min keeps
    // substr's start in range for a text of one character.
    if (!text.empty() && text.substr(text.size() - std::min<std::size_t>(2, text.size())) != "\n\n") text += "\n";
    text += "# The time-limit window: judge builds timed alone by `runner --time-limits`,\n"
            "# which rewrites these lines.\n" +
            block;
  }
  proc::write_file(path, text);
}

}  // namespace runner
