// The verdict table: one row per program of each task, printed on the
// terminal and written to a report folder with, per task, every run's
// verdict, CPU time and memory (the invocations table) and a growth chart
// per program, in Markdown and as web pages (html.h). Linear in the number
// of runs. Tested by tests/runner_test.cpp, tests/report_test.cpp and
// tests/html_report_test.cpp.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "task/bounds_table.h"
#include "report/chart.h"
#include "verify/invalid_inputs.h"
#include "task/manifest.h"
#include "verify/verify.h"

namespace runner {

struct program_row {
  std::string task, program;
  double time_limit = 0;      // the task's, seconds of CPU
  long memory_limit_mib = 0;  // the task's
  int ok = 0;        // runs that were accepted
  int passed = 0;    // runs whose verdict the manifest allows: ok and expected failures
  int run = 0;       // runs made: the tests not skipped for this program
  int skipped = 0;
  std::map<verdict, int> expected_failures;  // of `passed`: not OK, as the manifest expects
  std::map<verdict, int> verdicts;  // every run made, by its verdict
  int unexpected = 0;               // runs whose verdict the manifest does not allow
  std::string first_failed_test;  // of a wrong solution: the first test that killed it
  // The slowest accepted run: its CPU and real time, and its test.
  double worst_cpu = 0, worst_wall = 0;
  std::string worst_test;
  long worst_peak_kib = 0;  // over accepted runs
  long min_queries = -1, max_queries = -1;  // interactive runs
  // The runs of tests that have a size that ended and were judged (OK, WA,
  // PE), and the time-outs.
  std::vector<chart::timing> timings;
};

std::vector<program_row> summarise(const task_manifest& task, const task_outcome& outcome);

// The table's cells, a row of headings first, as every report shows them.
std::vector<std::vector<std::string>> table_cells(const std::vector<program_row>& rows);

// The table as fixed-width text, a header line first.
void print_table(std::ostream& out, const std::vector<program_row>& rows);

// The line that marks runs made without a sandbox (the runner's
// --no-sandbox): "<n> of <m> runs of <task> ran without a sandbox
// (--no-sandbox)"; empty when every run had one.
std::string sandbox_note(const task_manifest& task, const task_outcome& outcome);

// A program's runs in one line, as the terminal shows it when they are
// final: "mex_scan_quadratic: 19 OK, 2 TL as expected; slowest mex_scan/11
// 1.61 s of 2", its verdicts (each as expected or unexpected) and its
// slowest accepted run against the limit.
std::string program_line(const task_manifest& task, const task_outcome& outcome, std::size_t p);

// The line that marks a run of part of a task (outcome.h: run_choice):
// "mex_scan: a partial run (programs mex_scan; tests 13, 14), so bounds,
// classes and invalid inputs are not checked", with what --quick left out.
std::string partial_note(const task_manifest& task, const task_outcome& outcome);

// One task's verification, as the report shows it.
struct task_result {
  task_manifest task;
  task_outcome outcome;
  std::vector<std::string> failures;  // the runs that broke the manifest (expectations.h)
  std::vector<bound_row> bounds;      // the bounds table
  std::vector<class_row> classes;     // the classes table
  invalid_check invalid;              // the validator on the invalid inputs
  // Part of the task ran (outcome.choice): the programs and tests chosen
  // alone, and none of the inputs' checks (bounds, classes, invalid inputs).
  bool partial = false;
};

struct provenance;

// The file name a task's or program's report files take: every character
// but letters, digits and '_' made '_'.
std::string file_name(const std::string& text);

// Writes, for each result, `dir`/<task>.md (the task's rows of the table,
// its failures, its invalid inputs, the bounds and classes tables and the
// invocations table) and one chart per program with sized runs,
// `dir`/<task>.<program>.svg, replacing only that task's files
// of an earlier run (of a partial run: its note, and no inputs' checks);
// then `dir`/summary.md: this run's tasks and its runs
// at once, its table and failures, and a link to every task report in the
// folder, this run's or earlier (with the date of the earlier run). The
// same data makes the HTML report (html.h): `dir`/<task>.html and
// `dir`/<task>.data per result, then `dir`/index.html from every
// <task>.data in the folder. Every page says `made`.
void write_report(const std::filesystem::path& dir, const std::vector<task_result>& results,
                  const provenance& made);

}  // namespace runner
