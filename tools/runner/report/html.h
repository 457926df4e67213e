// The report as web pages a browser shows offline: index.html, an overview
// of every task whose record (run_record.h) is in the folder, and a page
// per task of this run. Each page is one self-contained file: inline CSS,
// the charts as inline SVG, no script and nothing fetched. Colour tells the
// verdicts apart, and a word or mark beside each colour says the same for a
// reader without it. Every page says when it was made, from what commit, on
// what machine and with what options.
//
// Linear in the runs. Tested by tests/report_test.cpp (the pieces) and
// tests/html_report_test.cpp (the pages in headless Chromium).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/report.h"
#include "report/run_record.h"

namespace runner {

// A growth chart of one program, as its SVG document.
struct program_chart {
  std::string program, svg;
};

// The task's page: its rows of the table, its unexpected verdicts, the
// test x program grid, the growth charts, the time-limit window, whether
// the runs were sandboxed, the invalid inputs and the bounds and classes
// tables. Throws std::runtime_error when it cannot write `path`.
void write_task_page(const std::filesystem::path& path, const task_result& r, const std::vector<program_row>& rows,
                     const std::vector<program_chart>& charts, const provenance& p);

// The overview: every record's rows, with the date of the run that made
// them and a link to the task's page. `now`: the tasks of this run.
void write_overview(const std::filesystem::path& path, const std::vector<task_record>& records,
                    const std::vector<std::string>& now, const provenance& p);

// What a grid cell shows of a run besides its verdict: a time-out by the
// wall clock as such, a wrong answer's first differing line (cut short),
// and otherwise the CPU time as a share of the limit. Plain text, not yet
// escaped.
std::string cell_note(const task_manifest& task, const run_result& r);

}  // namespace runner
