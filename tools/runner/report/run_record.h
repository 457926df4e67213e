// What a run leaves in the report folder for the pages made later: where and
// how it ran (every page says it), and per task the rows of its table, in a
// small text file, <task>.data, so that the overview after a run of some
// tasks still shows the others, each with the date of the run that made it.
// Linear in the rows. Tested by tests/report_test.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/report.h"

namespace runner {

struct provenance {
  std::string made;     // "2026-12-17 21:40:02 UTC"
  std::string commit;   // the tasks folder's repository's short HEAD, or "unknown"
  std::string cpu;      // the model name in /proc/cpuinfo, or "unknown"
  int jobs = 1;         // runs at once, the --jobs in effect
  std::string options;  // the command line after the runner's name
};

// This run's: now, the commit of the repository holding `tasks` (asked of
// git, which may be missing: "unknown" then, never an error), this
// machine's CPU, and `args` joined by spaces.
provenance this_run(const std::filesystem::path& tasks, int jobs, const std::vector<std::string>& args);

// One task's rows as a run made them (their timings are not kept).
struct task_record {
  std::string task, made, commit;
  std::size_t failures = 0;  // the run's unexpected verdicts and other faults
  std::vector<program_row> rows;
};

// Writes `path`, replacing it. Throws std::runtime_error when it cannot.
void write_record(const std::filesystem::path& path, const task_record& r);

// Every `*.data` file in `dir` that reads as a record, by task name; a file
// that does not (cut short, or from another version) is left out.
std::vector<task_record> read_records(const std::filesystem::path& dir);

}  // namespace runner
