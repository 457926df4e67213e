// interact: command-line front of the interaction runner (interact.h).
//
//   interact [--time-limit=SECONDS] [--no-sandbox] PROGRAM [ARG...] -- JUDGE [ARG...]
//
// The option may also be written `--time-limit SECONDS`, as every tool's
// options may (tools/protocol/options.h).
//
// PROGRAM runs in a sandbox of its own (process.h). Where the kernel refuses
// one, interact says why and stops, naming --no-sandbox, which runs PROGRAM
// without it; the output then says "sandbox no".
//
// Runs PROGRAM against JUDGE (which gets a RESULT path as its last argument),
// passes both standard errors through to its own, then prints one
// "key value" line each: verdict, queries, error (when the judge gave one),
// message, program (exit N | signal N), program_wall_seconds,
// program_cpu_seconds, judge (exit N | signal N), judge_cpu_seconds,
// timed_out (yes | no), sandbox (yes | no). Default time limit 10 s. The verdict is the judge's
// word, "timed-out" when the limit ran out before it gave one, or empty when
// it exited without one.
//
// PROGRAM and JUDGE are found as a shell finds commands: a name with a '/' is
// a path; one without is looked up in each directory of PATH in turn (an
// empty entry is the working directory; with PATH unset, the system's default
// path), the first executable regular file winning.
// Exit status 0 when the verdict is "accepted", the program exited 0 and
// nothing timed out; 1 otherwise; 2 on a bad command line or when a process
// cannot be started.
//
// Tested by tasks/circle_seek/tests/circle_interact_test.cpp.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "interact.h"
#include "options.h"

namespace {

[[noreturn]] void usage(const std::string& message) {
  std::cerr << "interact: " << message
            << "\nusage: interact [--time-limit=SECONDS] [--no-sandbox] PROGRAM [ARG...] -- JUDGE [ARG...]\n";
  std::exit(2);
}

std::string ending(const proc::process_end& end) {
  return end.signal != 0 ? "signal " + std::to_string(end.signal)
                         : "exit " + std::to_string(end.exit_code);
}

// `name` as the shell would run it (proc::find_on_path); exits 2 naming
// `side` when PATH holds no such program.
std::string find_on_path(const std::string& name, const char* side) {
  std::string found = proc::find_on_path(name);
  if (found.empty()) {
    std::cerr << "interact: " << side << ": " << name << ": not found in PATH\n";
    std::exit(2);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    proc::start_spawner();  // while this process is small: see process.h
  } catch (const std::exception& e) {
    std::cerr << "interact: " << e.what() << "\n";
    return 2;
  }
  double limit = 10;
  bool sandbox = true;
  // Options come before PROGRAM: every word from PROGRAM on is a side's.
  protocol::option_reader args(argc, argv);
  bool more = args.next();
  try {
    for (std::string value; more && (args.flag("--no-sandbox") || args.value("--time-limit", value));
         more = args.next()) {
      if (args.flag("--no-sandbox")) {
        sandbox = false;
        continue;
      }
      char* end = nullptr;
      limit = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(limit) || !(limit > 0)) {
        usage("--time-limit needs a positive number of seconds");
      }
    }
  } catch (const protocol::usage_error& e) {
    usage(e.what());
  }
  proc::command program, judge;
  proc::command* side = &program;
  for (; more; more = args.next()) {
    const std::string& arg = args.word();
    if (arg == "--" && side == &program) {
      side = &judge;
    } else if (side->path.empty()) {
      side->path = arg;
    } else {
      side->args.push_back(arg);
    }
  }
  if (program.path.empty() || judge.path.empty()) usage("expected PROGRAM ... -- JUDGE ...");
  program.path = find_on_path(program.path, "program");
  judge.path = find_on_path(judge.path, "judge");

  if (sandbox) {
    const std::string refusal = proc::sandbox_refusal();
    if (!refusal.empty()) {
      std::cerr << "interact: the kernel refuses the program a sandbox (" << refusal
                << "); --no-sandbox runs it without one\n";
      return 2;
    }
  }
  interact::outcome run;
  try {
    run = interact::run(program, judge, limit, interact::verdict_channel::result_file,
                        {.sandbox = sandbox});
  } catch (const std::exception& e) {
    std::cerr << "interact: " << e.what() << "\n";
    return 2;
  }
  std::cerr << run.program.err << run.judge.err;
  const interact::judge_report& r = run.report;
  std::cout << "verdict " << interact::verdict_text(r) << "\nqueries " << r.queries << "\n";
  if (r.error) std::cout << "error " << static_cast<double>(*r.error) << "\n";
  std::cout << "message " << r.message << "\nprogram " << ending(run.program)
            << "\nprogram_wall_seconds " << run.program_wall_seconds
            << "\nprogram_cpu_seconds " << run.program.cpu_seconds << "\njudge "
            << ending(run.judge) << "\njudge_cpu_seconds " << run.judge.cpu_seconds
            << "\ntimed_out " << (run.timed_out ? "yes" : "no") << "\nsandbox "
            << (sandbox ? "yes" : "no") << "\n";
  const bool ok = r.verdict == interact::verdict::accepted && run.program.signal == 0 &&
                  run.program.exit_code == 0 && !run.timed_out;
  return ok ? 0 : 1;
}
