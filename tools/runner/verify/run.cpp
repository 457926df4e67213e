// One run to one verdict; see run.h.
#include "verify/run.h"

#include <signal.h>

#include <cstring>

#include "interact.h"
#include "task/formatted.h"
#include "verify/time_window.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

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

// A batch run to `output`, stopped past `cpu_stop` seconds of CPU: the
// limit it broke, or OK with its output unjudged.
run_result run_to_file(const task_manifest& task, const test_case& t, const proc::command& program,
                       const fs::path& output, double cpu_stop, bool sandbox) {
  const proc::limited_run lr = proc::run_limited(program, t.input, output, cpu_stop, wall_limit(task),
                                                 space_limits(task, sandbox));
  run_result r;
  r.cpu_seconds = lr.end.cpu_seconds;
  r.wall_seconds = lr.wall_seconds;
  r.peak_kib = lr.end.peak_kib;
  if (!over_limits(task, lr.wall_killed, lr.end, r)) r.v = verdict::OK;
  return r;
}

// A batch run, judged when it ended within the limits, stopped past
// `cpu_stop` seconds of CPU. Its output lives only as long as the judging.
run_result batch_run(const task_manifest& task, const check& c, const test_case& t,
                     const proc::command& program, std::size_t p, double cpu_stop, bool sandbox) {
  const fs::path output = t.input.string() + "." + std::to_string(p) + ".out";
  run_result r = run_to_file(task, t, program, output, cpu_stop, sandbox);
  if (r.v == verdict::OK) {
    const judgement j = c.judge(t, output);
    r.v = j.v;
    r.detail = j.detail;
  }
  std::error_code ignored;
  fs::remove(output, ignored);
  return r;
}

// Where run_one stops a batch run: past the top of the band, a time-out is
// past the limit by more than the load explains, so it is not run again.
double band_top(const task_manifest& task) { return (1 + near_band) * task.time_limit + 0.01; }

}  // namespace

proc::command resolve(const std::vector<std::string>& words, const fs::path& bin) {
  return {(bin / words.at(0)).string(), {words.begin() + 1, words.end()}};
}

std::string ending_text(const proc::process_end& end) {
  std::string text = end.signal != 0
                         ? "killed by signal " + std::to_string(end.signal) + " (" +
                               sigabbrev_np(end.signal) + ")"
                         : "exit status " + std::to_string(end.exit_code);
  const std::string err = first_line(end.err);
  return err.empty() ? text : text + ": " + err;
}

bool near_the_limit(const task_manifest& task, const run_result& r) {
  const double cpu = r.cpu_seconds, limit = task.time_limit;
  if (cpu >= (1 - near_band) * limit && cpu <= (1 + near_band) * limit) return true;
  return r.v == verdict::TL && cpu < (1 - near_band) * limit && cpu >= 0.25 * r.wall_seconds;
}

run_result run_until(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                     const settings& s, double cpu_stop) {
  return run_build(task, c, t, resolve(task.programs[p].command, s.bin), p, cpu_stop, s.sandbox);
}

run_result under_the_limit(const task_manifest& task, const run_result& longer) {
  run_result r = longer;
  if (r.cpu_seconds > task.time_limit || r.wall_seconds > wall_limit(task)) {
    r.v = verdict::TL;
    r.detail = time_out_detail(task, r.cpu_seconds, wall_limit(task));
  }
  return r;
}

run_result run_build(const task_manifest& task, const check& c, const test_case& t,
                     const proc::command& program, std::size_t p, double cpu_stop, bool sandbox) {
  run_result r = c.interactive() ? interactive_run(task, program, c.interactor(t), sandbox)
                                 : batch_run(task, c, t, program, p, cpu_stop, sandbox);
  // A run killed by the stop is no verdict of the program's.
  if (proc::runs_stopped()) throw std::runtime_error("stopped while " + program.path + " ran");
  r.sandboxed = sandbox;
  return r;
}

run_result run_one(const task_manifest& task, const check& c, const test_case& t, std::size_t p,
                   const settings& s) {
  return run_until(task, c, t, p, s, band_top(task));
}

run_result run_for_output(const task_manifest& task, const test_case& t, const proc::command& program,
                          const fs::path& output, bool sandbox) {
  const run_result r = run_to_file(task, t, program, output, band_top(task), sandbox);
  if (proc::runs_stopped()) throw std::runtime_error("stopped while " + program.path + " ran");
  return r;
}

}  // namespace runner
