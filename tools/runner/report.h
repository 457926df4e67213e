// The verdict table: one row per program of each task, printed on the
// terminal and written, with a growth chart per program, to a report folder.
// Linear in the number of runs. Tested by tests/runner_test.cpp.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "chart.h"
#include "manifest.h"
#include "verify.h"

namespace runner {

struct program_row {
  std::string task, program;
  int passed = 0;    // runs whose verdict the manifest allows
  int run = 0;       // runs made: the tests not skipped for this program
  int skipped = 0;
  std::map<verdict, int> expected_failures;  // of `passed`: not OK, as the manifest expects
  std::string first_failed_test;  // of a wrong solution: the first test that killed it
  // The slowest accepted run: its CPU and real time, and its test.
  double worst_cpu = 0, worst_wall = 0;
  std::string worst_test;
  long worst_peak_kib = 0;  // over accepted runs
  long min_queries = -1, max_queries = -1;  // interactive runs
  std::vector<timing> timings;  // accepted runs of tests that have a size
};

std::vector<program_row> summarise(const task_manifest& task, const task_outcome& outcome);

// The table as fixed-width text, a header line first.
void print_table(std::ostream& out, const std::vector<program_row>& rows);

// Writes `dir`/summary.md (the table and every failure) and one chart per
// program, `dir`/<task>.<program>.svg, for programs with sized runs.
void write_report(const std::filesystem::path& dir, const std::vector<program_row>& rows,
                  const std::vector<std::string>& failures);

}  // namespace runner
