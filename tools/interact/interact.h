// The interaction runner: starts an interactive program and its judge, wires
// the program's standard output to the judge's standard input and the judge's
// standard output to the program's standard input, waits for both under a
// wall-time limit (both are killed when it runs out) and reports how each
// ended, the judge's verdict and query count, and the program's time. It is
// the one place that connects two processes; the `interact` command and the
// tests are built on it.
//
// How the verdict comes back, one of two ways the caller chooses:
//
// verdict_channel::result_file (a contest interactor): the runner appends the
// path of a fresh RESULT file (in a temporary directory it removes afterwards)
// as the judge's last argument. The judge writes there, one "key value" line
// each, value to the end of the line, in any order:
//   verdict <word>     e.g. accepted, wrong-answer, protocol-violation
//   queries <count>    queries the program asked
//   error <number>     optional: how far the answer is off, in the judge's measure
//   message <text>     optional: one line for people
// Unknown keys are ignored. A judge that writes no file, or no verdict line, leaves `verdict` none.
//
// verdict_channel::exit_status (a judge package's output validator): the
// judge gets exactly the arguments it is given, nothing appended, and its
// exit status is the verdict: 42 "accepted", 43 "wrong-answer", any other
// end (another status, a signal) "judge-failure". `queries` stays -1.
//
// Either way, when the time limit runs out before any verdict came (the file
// holds none, or the judge had not exited on its own), the verdict is
// "timed-out".
//
// Rejection ends the run: once the judge has exited with any verdict but
// "accepted" (none included), the program is killed at once rather
// than waited for, since nothing it does can change the outcome. After an
// "accepted" the program is still waited for, within the time limit, so its
// own exit status and resources count.
//
// The program runs in a sandbox of its own (process.h) unless
// `program_limits` says otherwise, in a process group and session of its
// own, so that nothing it signals reaches the judge; the judge runs in a new
// group. At the time limit both groups are stopped, then killed (anything
// they started goes too), so neither gets to react to the other's end first.
// Without the sandbox the program joins the judge's group, and one SIGKILL
// to it ends both.
//
// Limits: the program runs under `program_limits` (process.h: resident
// memory, and the bytes it writes to the judge, counted as they pass), and
// is stopped past either; the judge, trusted, under none but the time limit.
//
// Signals: the judge starts with SIGPIPE ignored, so a program that exits
// early cannot kill it; the program starts with the default action, as under a
// contest judge. The runner itself never writes to either pipe. Both standard
// errors are kept to their first err_kept_bytes (process.h).
//
// Cost: two fork/execs, one poll per child exit; no copying of the dialogue.
// Tested by tasks/circle_seek/tests/circle_interact_test.cpp.
#pragma once

#include <optional>
#include <string>

#include "process.h"

namespace interact {

// A judge's verdict (header comment): none when the judge wrote no RESULT
// file or no verdict line in it, other for a word that is none of these.
enum class verdict {
  none, accepted, wrong_answer, protocol_violation, judge_failure, timed_out, other
};

struct judge_report {
  interact::verdict verdict = interact::verdict::none;
  std::string word;   // the judge's own word when `verdict` is other
  long queries = -1;  // -1 when not reported
  std::optional<long double> error;
  std::string message;
};

// The verdict as a RESULT file writes it ("accepted", "wrong-answer",
// "protocol-violation", "judge-failure", "timed-out"; the judge's word for
// other; empty for none).
std::string verdict_text(const judge_report& report);

struct outcome {
  proc::process_end program, judge;
  bool timed_out = false;
  double program_wall_seconds = 0;  // from its start to its exit (or the kill)
  double judge_wall_seconds = 0;    // the same for the judge: who ended first
  judge_report report;
};

enum class verdict_channel { result_file, exit_status };

// Runs `program` against `judge` (the verdict coming back through `channel`,
// header comment), allowing both together `time_limit_seconds` of wall time.
// Throws std::runtime_error when either cannot be started (no such file, not
// executable, no pipes or processes left); the message starts with
// "program: " or "judge: " when that one could not be started. Nothing is
// left running then.
outcome run(const proc::command& program, const proc::command& judge, double time_limit_seconds,
            verdict_channel channel = verdict_channel::result_file,
            const proc::run_limits& program_limits = {});

}  // namespace interact
