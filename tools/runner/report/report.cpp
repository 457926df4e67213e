// The verdict table and the report folder; see report.h.
#include "report/report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "report/html.h"
#include "report/run_record.h"
#include "verify/expectations.h"
#include "task/counted.h"
#include "task/formatted.h"

namespace runner {

namespace {

std::string fixed(double v, const char* unit) { return formatted("%.3f %s", v, unit); }

// The divisor is a double so that the fraction survives: 1536 KiB gives "1.5 MiB".
std::string mib(long kib) { return formatted("%.1f MiB", kib / 1024.0); }

// The texts of one table row. The order of the fields is also the order in which `header` is
// initialised, so a new column must take the same place here, in `header` and in as_list.
struct cells {
  std::string task, program, ok, passed, cpu, test, wall, peak, queries, notes;
};

// Both shares are out of the runs made, so skipped tests do not lower them. What was not measured
// stays an empty cell: without an accepted run worst_test is empty, and CPU time, test, wall time
// and peak are left blank.
cells cells_of(const program_row& r) {
  cells c;
  c.task = r.task;
  c.program = r.program;
  c.ok = std::to_string(r.ok) + "/" + std::to_string(r.run);
  c.passed = std::to_string(r.passed) + "/" + std::to_string(r.run);
  if (!r.worst_test.empty()) {
    c.cpu = fixed(r.worst_cpu, "s") + " of " + number_text(r.time_limit);
    c.test = r.worst_test;
    c.wall = fixed(r.worst_wall, "s");
    c.peak = mib(r.worst_peak_kib) + " of " + std::to_string(r.memory_limit_mib);
  }
  // The maximum stays at -1 until an accepted run reports queries. Equal bounds show as one
  // number, others as a range: 3 and 7 give "3-7".
  if (r.max_queries >= 0) {
    c.queries = std::to_string(r.min_queries);
    if (r.max_queries != r.min_queries) {
      c.queries += '-';
      c.queries += std::to_string(r.max_queries);
    }
  }
  std::vector<std::string> notes;
  for (auto [v, count] : r.expected_failures) {
    notes.push_back(std::to_string(count) + " " + verdict_name(v) + " as expected");
  }
  if (!r.first_failed_test.empty()) notes.push_back("first killed by " + r.first_failed_test);
  if (r.skipped > 0) notes.push_back(std::to_string(r.skipped) + " skipped");
  for (const std::string& note : notes) {
    if (!c.notes.empty()) c.notes += ", ";
    c.notes += note;
  }
  return c;
}

const cells header = {"task",    "program", "OK",          "as expected", "worst CPU",
                      "on test", "wall",    "peak memory", "queries",     "notes"};

// Fixes the position of each column. write_overview picks cells by these positions, so a change of
// order reaches beyond this table.
std::vector<std::string> as_list(const cells& c) {
  return {c.task, c.program, c.ok, c.passed, c.cpu, c.test, c.wall, c.peak, c.queries, c.notes};
}

// The `runner::` is needed: an unqualified call would find only this function in the unnamed
// namespace, which takes rows and not cells.
void table_md(std::ostream& md, const std::vector<program_row>& rows) { runner::table_md(md, table_cells(rows)); }

// The fence makes Markdown show the lines verbatim. Without failures even the heading is left out.
void failures_md(std::ostream& md, const std::vector<std::string>& failures) {
  if (failures.empty()) return;
  md << "\n## Unexpected verdicts\n\n```\n";
  for (const std::string& f : failures) md << f << "\n";
  md << "```\n";
}

// Per test, per program: the verdict, CPU time and peak memory.
void invocations_md(std::ostream& md, const task_result& r) {
  // The heading, the separator line and each row apply the same chosen.program test; if one of
  // them differed, the column counts would disagree and the table would break.
  md << "\n## Every run\n\nVerdict, CPU time and peak memory of each program on each test.\n\n"
     << "| test | generator |";
  const run_choice& chosen = r.outcome.choice;
  for (std::size_t p = 0; p < r.task.programs.size(); ++p) {
    if (chosen.program(p)) md << " " << r.task.programs[p].label << " |";
  }
  md << "\n|---|---|";
  for (std::size_t p = 0; p < r.task.programs.size(); ++p) md << (chosen.program(p) ? "---|" : "");
  md << "\n";
  for (std::size_t i = 0; i < r.outcome.tests.size(); ++i) {
    if (!chosen.test(i)) continue;
    md << "| " << test_number(r.outcome.tests[i]) << " | `" << join_words(r.task.tests[i].command)
       << "` |";
    for (std::size_t p = 0; p < r.task.programs.size(); ++p) {
      if (!chosen.program(p)) continue;
      const run_result& run = r.outcome.runs[i][p];
      md << " " << verdict_name(run.v);
      if (run.v != verdict::skip) md << " " << fixed(run.cpu_seconds, "s") << " " << mib(run.peak_kib);
      md << " |";
    }
    md << "\n";
  }
}

}  // namespace

// Makes one row per chosen program, in the manifest's order. In a partial run a row's position is
// therefore not the program's index in task.programs.
std::vector<program_row> summarise(const task_manifest& task, const task_outcome& outcome) {
  std::vector<program_row> rows;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    if (!outcome.choice.program(p)) continue;
    program_row row;
    row.task = task.name;
    row.program = task.programs[p].label;
    row.time_limit = task.time_limit;
    row.memory_limit_mib = task.memory_limit_mib;
    for (std::size_t i = 0; i < outcome.tests.size(); ++i) {
      const run_result& r = outcome.runs[i][p];
      if (!outcome.choice.test(i)) continue;
      if (r.v == verdict::skip) {
        // A skip verdict that the manifest did not ask for is counted nowhere, so run plus skipped
        // can be less than the number of chosen tests.
        row.skipped += skipped(task, i, p) ? 1 : 0;  // otherwise not made: stopped
        continue;
      }
      // From here on the run counts: `run` equals passed plus unexpected, and also the sum over
      // `verdicts`. `ok` is counted apart from these, by the verdict alone, even where the
      // manifest does not allow OK.
      ++row.run;
      ++row.verdicts[r.v];
      const bool ok = allowed(task, i, p, r.v);
      if (ok) ++row.passed;
      if (!ok) ++row.unexpected;
      // A run that ended and was judged measures the program's growth
      // whatever its answer (a wrong solution's chart has only those); a
      // time-out goes on the limit; a crash or a run stopped for memory or
      // output says nothing of it.
      if (outcome.tests[i].size > 0 && (r.v == verdict::OK || r.v == verdict::WA || r.v == verdict::PE ||
                                        r.v == verdict::TL)) {
        row.timings.push_back({outcome.tests[i].size, r.cpu_seconds, r.v == verdict::TL});
      }
      if (ok && r.v != verdict::OK) ++row.expected_failures[r.v];
      // The tests are visited in order and the name is set only while empty, so this stays the
      // first test that gave the required failure.
      if (task.programs[p].must_fail == r.v && row.first_failed_test.empty()) {
        row.first_failed_test = outcome.tests[i].name;
      }
      // The slowest run, the peak memory and the query counts below describe accepted runs only.
      if (r.v != verdict::OK) continue;
      ++row.ok;
      // The test for an empty name lets the first accepted run in even if it took 0 s; on a tie
      // the earlier test stays. The wall time belongs to this same run and need not be the
      // longest, while the peak below is the maximum over the accepted runs and may come from
      // another test.
      if (row.worst_test.empty() || r.cpu_seconds > row.worst_cpu) {
        row.worst_cpu = r.cpu_seconds;
        row.worst_wall = r.wall_seconds;
        row.worst_test = outcome.tests[i].name;
      }
      row.worst_peak_kib = std::max(row.worst_peak_kib, r.peak_kib);
      if (r.queries >= 0) {
        // -1 stands for no value yet, so the first count must replace the minimum rather than be
        // compared with it. Counts of 7, 3 and 5 end as 3 and 7.
        row.min_queries = row.min_queries < 0 ? r.queries : std::min(row.min_queries, r.queries);
        row.max_queries = std::max(row.max_queries, r.queries);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// The margin runs count as well as those of the grid, so the total can be larger than the number
// of cells with a verdict. Skipped cells and empty margin entries are not runs and are left out.
std::string sandbox_note(const task_manifest& task, const task_outcome& outcome) {
  std::size_t made = 0, bare = 0;
  auto count = [&](const run_result& r) {
    if (r.v == verdict::skip) return;
    ++made;
    bare += r.sandboxed ? 0 : 1;
  };
  for (const std::vector<run_result>& test : outcome.runs) {
    for (const run_result& r : test) count(r);
  }
  for (const std::optional<run_result>& r : outcome.margin_runs) {
    if (r) count(*r);
  }
  if (bare == 0) return "";
  return std::to_string(bare) + " of " + counted(made, "run") + " of " + task.name +
         " ran without a sandbox (--no-sandbox)";
}

std::string program_line(const task_manifest& task, const task_outcome& outcome, std::size_t p) {
  // (verdict, expected) -> runs, in the verdicts' order, expected first.
  std::map<std::pair<verdict, bool>, int> counts;
  int skips = 0;
  // Points into outcome.runs, which does not change during the call; slowest_test keeps the index
  // that gives its test's name.
  const run_result* slowest = nullptr;
  std::size_t slowest_test = 0;
  for (std::size_t i = 0; i < outcome.tests.size(); ++i) {
    if (!outcome.choice.test(i)) continue;
    const run_result& r = outcome.runs[i][p];
    if (r.v == verdict::skip) {
      skips += skipped(task, i, p) ? 1 : 0;
      continue;
    }
    // The second half of the key is true for an unexpected verdict, and false sorts first, which
    // puts the expected runs ahead.
    ++counts[{r.v, !allowed(task, i, p, r.v)}];
    if (r.v == verdict::OK && (slowest == nullptr || r.cpu_seconds > slowest->cpu_seconds)) {
      slowest = &r;
      slowest_test = i;
    }
  }
  std::string line;
  // An expected OK needs no remark: 19 of them give "19 OK", two allowed time-outs "2 TL as
  // expected", and an OK the manifest does not allow "1 OK unexpected".
  for (auto [key, n] : counts) {
    const auto [v, unexpected] = key;
    line += (line.empty() ? "" : ", ") + std::to_string(n) + " " + verdict_name(v) +
            (unexpected ? " unexpected" : v == verdict::OK ? "" : " as expected");
  }
  if (skips > 0) line += (line.empty() ? "" : ", ") + std::to_string(skips) + " skipped";
  if (line.empty()) line = "no runs";
  if (slowest != nullptr) {
    line += "; slowest " + outcome.tests[slowest_test].name + " " + formatted("%.2f", slowest->cpu_seconds) +
            " s of " + number_text(task.time_limit);
  }
  return task.programs[p].label + ": " + line;
}

std::string partial_note(const task_manifest& task, const task_outcome& outcome) {
  const run_choice& choice = outcome.choice;
  std::string programs, tests;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    if (choice.program(p)) programs += (programs.empty() ? "" : ", ") + task.programs[p].label;
  }
  for (std::size_t i = 0; i < outcome.tests.size(); ++i) {
    if (choice.test(i)) tests += (tests.empty() ? "" : ", ") + test_number(outcome.tests[i]);
  }
  // An empty choice.programs means no restriction, so the text says "every program" instead of
  // listing them all. The bracket opened here is closed in the return, after the --quick clause.
  // The closing words hold because write_report and write_task_page leave those sections out when
  // the result is partial.
  std::string note = task.name + ": a partial run (" +
                     (choice.programs.empty() ? "every program" : "programs " + programs) + "; " +
                     (choice.every_test() ? "every test" : "tests " + tests);
  if (choice.quick) note += "; --quick: no runs to the judges' margin, no re-runs alone near the limit";
  return note + "), so bounds, classes and invalid inputs are not checked";
}

// The headings are there even without rows, so callers may rely on a first line; print_table takes
// its number of columns from it.
std::vector<std::vector<std::string>> table_cells(const std::vector<program_row>& rows) {
  std::vector<std::vector<std::string>> lines = {as_list(header)};
  for (const program_row& r : rows) lines.push_back(as_list(cells_of(r)));
  return lines;
}

// Goes over the lines twice, first for the widest text of each column, headings included, then to
// print.
void print_table(std::ostream& out, const std::vector<program_row>& rows) {
  const std::vector<std::vector<std::string>> lines = table_cells(rows);
  std::vector<std::size_t> width(lines[0].size(), 0);
  for (const auto& line : lines) {
    for (std::size_t k = 0; k < line.size(); ++k) width[k] = std::max(width[k], line[k].size());
  }
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t k = 0; k < line.size(); ++k) {
      text += line[k];
      // Pads to the column's width plus two spaces: "wall" in a column 7 wide gets 7 - 4 + 2 = 5.
      // The last column is not padded.
      if (k + 1 < line.size()) text += std::string(width[k] - line[k].size() + 2, ' ');
    }
    // Cuts the blanks that empty last cells leave. For a line of blanks alone, npos + 1 wraps to 0
    // and the line comes out empty.
    out << text.substr(0, text.find_last_not_of(' ') + 1) << "\n";
  }
}

// The order of the steps matters: each task's files and its record are written first, then the
// records of the folder are read back, and summary.md and index.html are made from them last. An
// error on the way throws and leaves the files already written in place.
void write_report(const std::filesystem::path& dir, const std::vector<task_result>& results, const provenance& made) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  // To be called after the last write to a stream and before it closes; a failed open shows up
  // here as well.
  auto written = [&](std::ofstream& out, const fs::path& path) {
    if (!out.flush()) throw std::runtime_error("cannot write the report " + path.string());
  };
  std::vector<program_row> rows;
  std::vector<std::string> now;
  std::size_t failures = 0;
  for (const task_result& r : results) {
    const std::string task = file_name(r.task.name);
    now.push_back(r.task.name);
    // Charts of this task's earlier run would otherwise stay beside this one's.
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      // The dot after the task's name keeps other tasks' charts: for "mex", "mex.scan.svg" goes
      // and "mex_scan.scan.svg" stays. This works because file_name never leaves a dot in a name.
      if (name.rfind(task + ".", 0) == 0 && entry.path().extension() == ".svg") fs::remove(entry.path());
    }
    const std::vector<program_row> task_rows = summarise(r.task, r.outcome);
    rows.insert(rows.end(), task_rows.begin(), task_rows.end());
    failures += r.failures.size();
    const fs::path path = dir / (task + ".md");
    std::ofstream md(path);
    md << "# " << r.task.name << "\n\n";
    if (const std::string note = sandbox_note(r.task, r.outcome); !note.empty()) md << "**" << note << ".**\n\n";
    if (r.partial) md << "**" << partial_note(r.task, r.outcome) << ".**\n\n";
    table_md(md, task_rows);
    failures_md(md, r.failures);
    if (!r.partial) {
      md << "\n## Invalid inputs\n\n" << invalid_line(r.task, r.invalid) << ".\n";
      bounds_md(md, r.bounds);
      classes_md(md, r.classes);
    }
    invocations_md(md, r);
    std::vector<program_chart> charts;
    for (const program_row& row : task_rows) {
      // Only runs on tests with a size have timings; a program without any gets no chart.
      if (row.timings.empty()) continue;
      const std::string name = task + "." + file_name(row.program) + ".svg";
      // Starting a process costs this machine milliseconds of CPU, as much as
      // the work on a mid-sized test: the fastest accepted run measures that
      // cost, and the chart shows the time beyond it, so the slope is the
      // work's growth. The limit is drawn beyond start-up too.
      double start_up = -1;
      // Takes the least time among the runs that did not time out. If all timed out, start_up is
      // still -1 and the line after the loop makes it 0, so the times are drawn whole. With 0.004
      // s, 0.020 s and a time-out at 2 s, start-up is 0.004 and the chart gets 0, 0.016 and 1.996.
      for (const chart::timing& t : row.timings) {
        if (!t.timed_out) start_up = start_up < 0 ? t.seconds : std::min(start_up, t.seconds);
      }
      start_up = std::max(start_up, 0.0);
      std::vector<chart::timing> work;
      for (const chart::timing& t : row.timings) {
        // A run timed out by the wall clock may have used less CPU than start_up, so the
        // difference is kept from going below zero.
        work.push_back({t.size, std::max(t.seconds - start_up, 0.0), t.timed_out});
      }
      char title[160];
      // snprintf cuts a long title to 159 characters and always ends it with a null.
      std::snprintf(title, sizeof title, "%s (%s): CPU time beyond start-up (%.1f ms)",
                    row.program.c_str(), row.task.c_str(), start_up * 1000);
      charts.push_back({row.program, chart::growth_chart_svg(title, work, std::max(row.time_limit - start_up, 0.0))});
      std::ofstream svg(dir / name);
      svg << charts.back().svg;
      written(svg, dir / name);
      // Written with the first chart, so a task without charts has no empty section.
      if (charts.size() == 1) md << "\n## Running time against input size\n\n";
      md << "![" << row.program << "](" << name << ")\n";
    }
    written(md, path);
    write_task_page(dir / (task + ".html"), r, task_rows, charts, made);
    // Saves the rows as they are now, so that a later run of other tasks can still show them in
    // its index.html.
    write_record(dir / (task + ".data"), {r.task.name, made.made, made.commit, r.failures.size(), task_rows});
  }
  // Read only after the loop, so that this run's records are among them and replace those of the
  // same tasks' earlier runs.
  const std::vector<task_record> records = read_records(dir);

  const fs::path path = dir / "summary.md";
  std::ofstream md(path);
  md << "# Problem-set verification\n\nThis run: ";
  for (std::size_t k = 0; k < results.size(); ++k) md << (k ? ", " : "") << results[k].task.name;
  md << ", " << counted(made.jobs, "run") << " at once. ";
  md << (failures == 0 ? "Every program got the verdict its manifest expects on every test.\n"
                       : counted(failures, "run") + " got an unexpected verdict.\n");
  md << "\n";
  for (const task_result& r : results) {
    if (const std::string note = sandbox_note(r.task, r.outcome); !note.empty()) md << "**" << note << ".**\n\n";
    if (r.partial) md << "**" << partial_note(r.task, r.outcome) << ".**\n\n";
  }
  table_md(md, rows);
  for (const task_result& r : results) failures_md(md, r.failures);
  md << "\n## Task reports\n\nEvery run of each test, and the growth charts.\n\n";
  std::vector<std::string> reports;
  // Lists the folder rather than `results`, so that reports of tasks not in this run keep their
  // links.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".md" && name != "summary.md") reports.push_back(name);
  }
  // The directory iterator gives no particular order; sorting keeps the list the same from run to
  // run.
  std::sort(reports.begin(), reports.end());
  for (const std::string& name : reports) {
    // Drops the three characters of ".md". What is left is a file name from which the task's own
    // name cannot be recovered, so the loops below compare it with file_name of each task.
    const std::string task = name.substr(0, name.size() - 3);
    bool current = false;
    for (const task_result& r : results) current = current || file_name(r.task.name) == task;
    std::string when;
    for (const task_record& t : records) {
      // Without a record for the report, `when` stays empty and the line says "from an earlier
      // run" with no date.
      if (file_name(t.task) == task) when = " of " + t.made;
    }
    md << "- [" << task << "](" << name << ")" << (current ? "" : ", from an earlier run" + when) << "\n";
  }
  written(md, path);
  write_overview(dir / "index.html", records, now, made);
}

// Dots and slashes are replaced too, so the result is a single path component and the dots callers
// add mark where each part ends. "a.b c" becomes "a_b_c". Different texts can give the same name,
// so tasks that share a folder must differ in more than the replaced characters.
std::string file_name(const std::string& text) {
  std::string name;
  // isalnum is undefined for negative values, which a plain char can have for bytes beyond ASCII;
  // hence the cast.
  for (char ch : text) name += std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' ? ch : '_';
  return name;
}

}  // namespace runner
