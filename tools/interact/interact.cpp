// The interaction runner; see interact.h.
#include "interact.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace interact {

namespace {

// The RESULT file's word of each verdict before `other`, in the enum's order.
constexpr std::array<const char*, 6> verdict_words = {"", "accepted", "wrong-answer",
                                                      "protocol-violation", "judge-failure",
                                                      "timed-out"};
static_assert(verdict_words.size() == static_cast<std::size_t>(verdict::other));

using clock_type = std::chrono::steady_clock;

judge_report read_report(const std::filesystem::path& path) {
  judge_report report;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t space = line.find(' ');
    std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "verdict") {
      report.verdict = verdict::other;
      report.word.clear();
      for (std::size_t v = 0; v < verdict_words.size(); ++v) {
        if (value == verdict_words[v]) report.verdict = static_cast<verdict>(v);
      }
      if (report.verdict == verdict::other) report.word = value;
    } else if (key == "queries") {
      char* end = nullptr;
      long q = std::strtol(value.c_str(), &end, 10);
      report.queries = !value.empty() && *end == '\0' && q >= 0 ? q : -1;
    } else if (key == "error") {
      char* end = nullptr;
      long double e = std::strtold(value.c_str(), &end);
      if (!value.empty() && *end == '\0') report.error = e;
    } else if (key == "message") {
      report.message = value;
    }
  }
  return report;
}

// The verdict of a judge that exited on its own, told by its exit status.
judge_report exit_status_report(const proc::process_end& end) {
  judge_report report;
  const int status = end.signal == 0 ? end.exit_code : -1;
  report.verdict = status == 42 ? verdict::accepted
                 : status == 43 ? verdict::wrong_answer
                                : verdict::judge_failure;
  return report;
}

// spawn's error with the side that could not be started in front.
[[noreturn]] void rethrow_for(const char* side) {
  try {
    throw;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(side) + ": " + e.what());
  }
}

// Ends the program and the judge, and anything they started, before
// either can react to the other's end. Unsandboxed, the program is in the
// judge's group, which outlives its leader while the program is in it, so
// one SIGKILL to the group does. A sandboxed program leads a group of its
// own: the groups of the two that are unreaped, whose pids therefore still
// name them, are stopped first and then killed.
void end_both(const proc::child& prog, const proc::child& jud, bool sandboxed) {
  if (!sandboxed) {
    kill(-jud.pid, SIGKILL);
    return;
  }
  if (!jud.reaped) kill(-jud.pid, SIGSTOP);
  if (!prog.reaped) kill(-prog.pid, SIGKILL);
  if (!jud.reaped) kill(-jud.pid, SIGKILL);
}

}  // namespace

std::string verdict_text(const judge_report& report) {
  if (report.verdict == verdict::other) return report.word;
  return verdict_words[static_cast<std::size_t>(report.verdict)];
}

outcome run(const proc::command& program, const proc::command& judge, double time_limit_seconds,
            verdict_channel channel, const proc::run_limits& program_limits) {
  proc::temp_dir dir("interact");
  const std::filesystem::path result_path = dir.path / "result";
  proc::command judge_cmd = judge;
  if (channel == verdict_channel::result_file) judge_cmd.args.push_back(result_path.string());

  outcome result;
  proc::fd_pair to_judge = proc::make_pipe();
  proc::fd_pair to_program;
  proc::child prog, jud;
  const clock_type::time_point start = clock_type::now();
  try {
    to_program = proc::make_pipe();
    try {
      jud = proc::spawn(judge_cmd, {.in = to_judge.read, .out = to_program.write,
                                    .err_path = (dir.path / "judge.err").string(),
                                    .ignore_sigpipe = true});
    } catch (const std::runtime_error&) {
      rethrow_for("judge");
    }
    try {
      prog = proc::spawn(program, {.in = to_program.read, .out = to_judge.write,
                                   .err_path = (dir.path / "program.err").string(),
                                   .group = program_limits.sandbox ? 0 : jud.pid,
                                   .memory_limit_mib = program_limits.memory_mib,
                                   .output_limit_mib = program_limits.output_mib,
                                   .sandbox = program_limits.sandbox});
    } catch (const std::runtime_error&) {
      rethrow_for("program");
    }
  } catch (...) {
    proc::kill_and_reap(jud, result.judge);
    for (int* fd : {&to_judge.read, &to_judge.write, &to_program.read, &to_program.write}) {
      proc::close_fd(*fd);
    }
    throw;
  }
  // Only the children hold the pipes now, so each sees end of input when
  // the other exits.
  for (int* fd : {&to_judge.read, &to_judge.write, &to_program.read, &to_program.write}) {
    proc::close_fd(*fd);
  }

  auto elapsed = [&] { return std::chrono::duration<double>(clock_type::now() - start).count(); };
  while (!prog.reaped || !jud.reaped) {
    const double left = time_limit_seconds - elapsed();  // a NaN limit is no time at all
    if (!(left > 0)) {
      result.timed_out = true;
      break;
    }
    pollfd fds[2] = {{prog.reaped ? -1 : prog.pidfd, POLLIN, 0},
                     {jud.reaped ? -1 : jud.pidfd, POLLIN, 0}};
    int ready = poll(fds, 2, static_cast<int>(std::min(std::ceil(left * 1000), 1e9)));
    if (ready < 0 && errno != EINTR) {
      int e = errno;
      end_both(prog, jud, program_limits.sandbox);
      if (!prog.reaped) proc::reap(prog, result.program);
      if (!jud.reaped) proc::reap(jud, result.judge);
      proc::fail("poll", e);
    }
    if (ready > 0 && fds[0].revents != 0) {
      proc::reap(prog, result.program);
      result.program_wall_seconds = elapsed();
    }
    if (ready > 0 && fds[1].revents != 0) {
      proc::reap(jud, result.judge);
      result.judge_wall_seconds = elapsed();
      result.report = channel == verdict_channel::result_file ? read_report(result_path)
                                                           : exit_status_report(result.judge);
      if (result.report.verdict != verdict::accepted && !prog.reaped) {
        end_both(prog, jud, program_limits.sandbox);
        proc::reap(prog, result.program);
        result.program_wall_seconds = elapsed();
      }
    }
  }
  // Both in one signal: killed one by one, the second could see the first's
  // end of the pipe close and end on its own.
  if (result.timed_out) end_both(prog, jud, program_limits.sandbox);
  if (!prog.reaped) {
    proc::reap(prog, result.program);
    result.program_wall_seconds = elapsed();
  }
  if (!jud.reaped) {
    proc::reap(jud, result.judge);
    result.judge_wall_seconds = elapsed();
    // Killed at the time limit: a verdict can only have come through the file.
    if (channel == verdict_channel::result_file) result.report = read_report(result_path);
  }
  if (result.timed_out && result.report.verdict == verdict::none) {
    result.report.verdict = verdict::timed_out;
  }

  result.program.err = proc::slurp(dir.path / "program.err");
  result.judge.err = proc::slurp(dir.path / "judge.err");
  return result;
}

}  // namespace interact
