// The interaction runner; see interact.h.
#include "interact.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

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
      report.verdict = value;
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
judge_report exit_status_report(const process_end& end) {
  judge_report report;
  const int status = end.signal == 0 ? end.exit_code : -1;
  report.verdict = status == 42 ? "accepted" : status == 43 ? "wrong-answer" : "judge-failure";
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

}  // namespace

interaction interact(const command& program, const command& judge, double time_limit_seconds,
                     verdict_channel channel, const run_limits& program_limits) {
  temp_dir dir("interact");
  const std::filesystem::path result_path = dir.path / "result";
  command judge_cmd = judge;
  if (channel == verdict_channel::result_file) judge_cmd.args.push_back(result_path.string());

  interaction run;
  fd_pair to_judge = make_pipe();
  fd_pair to_program;
  child prog, jud;
  const clock_type::time_point start = clock_type::now();
  try {
    to_program = make_pipe();
    try {
      jud = spawn(judge_cmd, {.in = to_judge.read, .out = to_program.write,
                              .err_path = (dir.path / "judge.err").string(),
                              .ignore_sigpipe = true});
    } catch (const std::runtime_error&) {
      rethrow_for("judge");
    }
    try {
      prog = spawn(program, {.in = to_program.read, .out = to_judge.write,
                             .err_path = (dir.path / "program.err").string(), .group = jud.pid,
                             .memory_limit_mib = program_limits.memory_mib,
                             .output_limit_mib = program_limits.output_mib});
    } catch (const std::runtime_error&) {
      rethrow_for("program");
    }
  } catch (...) {
    kill_and_reap(jud, run.judge);
    for (int* fd : {&to_judge.read, &to_judge.write, &to_program.read, &to_program.write}) {
      close_fd(*fd);
    }
    throw;
  }
  // Only the children hold the pipes now, so each sees end of input when
  // the other exits.
  for (int* fd : {&to_judge.read, &to_judge.write, &to_program.read, &to_program.write}) {
    close_fd(*fd);
  }

  auto elapsed = [&] { return std::chrono::duration<double>(clock_type::now() - start).count(); };
  while (!prog.reaped || !jud.reaped) {
    const double left = time_limit_seconds - elapsed();  // a NaN limit is no time at all
    if (!(left > 0)) {
      run.timed_out = true;
      break;
    }
    pollfd fds[2] = {{prog.reaped ? -1 : prog.pidfd, POLLIN, 0},
                     {jud.reaped ? -1 : jud.pidfd, POLLIN, 0}};
    int ready = poll(fds, 2, static_cast<int>(std::min(std::ceil(left * 1000), 1e9)));
    if (ready < 0 && errno != EINTR) {
      int e = errno;
      kill(-jud.pid, SIGKILL);
      if (!prog.reaped) reap(prog, run.program);
      if (!jud.reaped) reap(jud, run.judge);
      fail("poll", e);
    }
    if (ready > 0 && fds[0].revents != 0) {
      reap(prog, run.program);
      run.program_wall_seconds = elapsed();
    }
    if (ready > 0 && fds[1].revents != 0) {
      reap(jud, run.judge);
      run.judge_wall_seconds = elapsed();
      run.report = channel == verdict_channel::result_file ? read_report(result_path)
                                                           : exit_status_report(run.judge);
      if (run.report.verdict != "accepted" && !prog.reaped) {
        // The group outlives its leader while the program is in it, so the
        // id still names it: the program goes with anything it started.
        kill(-jud.pid, SIGKILL);
        reap(prog, run.program);
        run.program_wall_seconds = elapsed();
      }
    }
  }
  // Both in one signal: killed one by one, the second could see the first's
  // end of the pipe close and end on its own.
  if (run.timed_out) kill(-jud.pid, SIGKILL);
  if (!prog.reaped) {
    reap(prog, run.program);
    run.program_wall_seconds = elapsed();
  }
  if (!jud.reaped) {
    reap(jud, run.judge);
    run.judge_wall_seconds = elapsed();
    // Killed at the time limit: a verdict can only have come through the file.
    if (channel == verdict_channel::result_file) run.report = read_report(result_path);
  }
  if (run.timed_out && run.report.verdict.empty()) run.report.verdict = "timed-out";

  run.program.err = slurp(dir.path / "program.err");
  run.judge.err = slurp(dir.path / "judge.err");
  return run;
}
