// The HTML pages; see html.h. Each page is built as one string and written
// at once; every text that comes from a task, a program or a run passes
// through markup::escaped.
#include "report/html.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "report/escaped.h"
#include "task/counted.h"
#include "task/formatted.h"
#include "verify/expectations.h"
#include "verify/time_window.h"

namespace runner {

namespace {

using markup::escaped;

// Longest note a grid cell shows; the whole text is in its tooltip.
constexpr std::size_t note_width = 48;

// Each `.v-` class must match a text that verdict_name returns, because grid cells, chips and the
// legend build their class as "v-" plus that text; a verdict without a rule here shows without
// colour. `td.unexpected` frames a cell of the grid, while `tr.unexpected td.flag` frames the
// count in a row of index.html.
const char* const style = R"(body{font-family:sans-serif;margin:1.5em;color:#222}
table{border-collapse:collapse;margin:.5em 0 1.5em}
th,td{border:1px solid #bbb;padding:.25em .5em;text-align:left;vertical-align:top;font-size:.9em}
th{background:#eee}
.v-OK{background:#cdebd3}.v-WA{background:#f6c6c6}.v-PE{background:#f9d9b5}
.v-TL{background:#fbeaa0}.v-ML{background:#dccff0}.v-OLE{background:#c9dcf0}
.v-RE{background:#eab0c8}.v-FAIL{background:#444;color:#fff}.v-skip{background:#f4f4f4;color:#888}
td.unexpected,tr.unexpected td.flag{outline:3px solid #c0392b;outline-offset:-3px}
.mark{color:#c0392b;font-weight:bold}.near{color:#7a4f00;font-weight:bold}
.note{display:block;font-size:.85em;color:#444;white-space:pre-wrap}
.chip{display:inline-block;padding:0 .35em;margin:0 .15em;border-radius:3px}
.provenance{color:#555;font-size:.85em;border-top:1px solid #ccc;padding-top:.5em}
pre{background:#f6f6f6;padding:.5em;white-space:pre-wrap}
)";

// Leaves the body open, so a page has to end with page_end. The title is plain text and is escaped
// here.
std::string page_start(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
         "</title>\n<style>\n" + style + "</style>\n</head>\n<body>\n";
}

std::string provenance_html(const provenance& p) {
  return "<p class=\"provenance\" id=\"provenance\">Made <span id=\"made\">" + escaped(p.made) +
         "</span>; commit <span id=\"commit\">" + escaped(p.commit) + "</span>; machine <span id=\"cpu\">" +
         escaped(p.cpu) + "</span>, <span id=\"jobs\">" + std::to_string(p.jobs) + "</span> " +
         noun_for(p.jobs, "core") + " used (--jobs); options <code id=\"options\">" +
         escaped(p.options.empty() ? "(none)" : p.options) + "</code>.</p>\n";
}

std::string page_end(const provenance& p) { return provenance_html(p) + "</body>\n</html>\n"; }

// The flush comes before the check because a short page may still sit in the stream's buffer, and
// an error met later by the destructor would go unreported. A file that could not be opened is
// caught here too, as the stream is then already in a failed state.
void write_page(const std::filesystem::path& path, const std::string& html) {
  std::ofstream out(path);
  out << html;
  if (!out.flush()) throw std::runtime_error("cannot write the report " + path.string());
}

// The first row becomes the headings, as table_cells and its like put them first. Cells are
// escaped here, so callers pass plain text; escaping them earlier would show the entities. `id`
// goes in as it is and has to be a plain literal.
std::string table_html(const std::vector<std::vector<std::string>>& cells, const std::string& id) {
  std::string html = "<table id=\"" + id + "\">\n";
  for (std::size_t k = 0; k < cells.size(); ++k) {
    html += "<tr>";
    for (const std::string& c : cells[k]) html += (k == 0 ? "<th>" : "<td>") + escaped(c) + (k == 0 ? "</th>" : "</td>");
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// Takes the counts that summarise keeps in program_row::verdicts, where a verdict enters only with
// its first run, so there is no chip with a zero. Counts of 19 OK and 2 TL give the chips "OK 19"
// and "TL 2".
std::string verdict_chips(const std::map<verdict, int>& counts) {
  std::string html;
  for (auto [v, n] : counts) {
    html += "<span class=\"chip v-" + std::string(verdict_name(v)) + "\">" + verdict_name(v) + " " +
            std::to_string(n) + "</span>";
  }
  return html;
}

// The verdicts are listed by hand, so a new one has to be added here as well as in the style.
std::string legend() {
  std::string html = "<p>Verdicts: ";
  for (verdict v : {verdict::OK, verdict::WA, verdict::PE, verdict::TL, verdict::ML, verdict::OLE, verdict::RE,
                    verdict::FAIL, verdict::skip}) {
    html += "<span class=\"chip v-" + std::string(verdict_name(v)) + "\">" + verdict_name(v) + "</span>";
  }
  return html +
         ". <span class=\"mark\">!</span> and a red frame: a verdict the manifest does not allow. "
         "<span class=\"near\">&#8776;</span>: within 20 % of the limit, run again alone.</p>\n";
}

// One index i serves outcome.tests, outcome.runs and task.tests, and one index p serves
// task.programs and each row of runs, so these must stay in the same order. Unlike invocations_md,
// the grid does not filter by the run's choice: headings and cells both cover all programs, which
// keeps the columns aligned in a partial run.
std::string grid_html(const task_result& r) {
  const task_manifest& task = r.task;
  std::string html = "<h2 id=\"runs\">Every run</h2>\n" + legend() + "<table id=\"grid\">\n<tr><th>test</th>";
  for (const program& p : task.programs) html += "<th>" + escaped(p.label) + "</th>";
  html += "<th>generator</th></tr>\n";
  for (std::size_t i = 0; i < r.outcome.tests.size(); ++i) {
    const std::string number = test_number(r.outcome.tests[i]);
    html += "<tr><th>" + escaped(number) + "</th>";
    for (std::size_t p = 0; p < r.outcome.runs[i].size(); ++p) {
      const run_result& run = r.outcome.runs[i][p];
      const std::string name = verdict_name(run.v);
      // A skipped cell holds no run, so it is neither checked against the manifest nor compared
      // with the limit.
      const bool unexpected = run.v != verdict::skip && !allowed(task, i, p, run.v);
      const bool near = run.v != verdict::skip && near_the_limit(task, run);
      // The data- attributes repeat in a form that can be queried what colour and marks show;
      // data-unexpected and data-near are present only when they hold.
      html += "<td class=\"v-" + name + (unexpected ? " unexpected" : "") + "\" data-test=\"" + escaped(number) +
              "\" data-program=\"" + escaped(task.programs[p].label) + "\" data-verdict=\"" + name + "\"" +
              (unexpected ? " data-unexpected=\"1\"" : "") + (near ? " data-near=\"1\"" : "") + " title=\"" +
              escaped(run.detail) + "\">";
      if (unexpected) html += "<span class=\"mark\" title=\"not the verdict the manifest expects\">!</span> ";
      html += "<b>" + name + "</b>";
      if (near) html += " <span class=\"near\" title=\"within 20 % of the limit: run again alone\">&#8776;</span>";
      const std::string note = cell_note(task, run);
      if (!note.empty()) html += "<span class=\"note\">" + escaped(note) + "</span>";
      html += "</td>";
    }
    html += "<td><code>" + escaped(join_words(task.tests[i].command)) + "</code></td></tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// The order of the cases matters. A skipped run has no measurements. A TL whose CPU time is within
// the limit was stopped by the wall clock, and a share of the limit would mislead: 0.1 s of 2 s
// would read as 5 %. A WA without detail falls through to the CPU share.
std::string cell_note(const task_manifest& task, const run_result& r) {
  if (r.v == verdict::skip) return "";
  if (r.v == verdict::TL && r.cpu_seconds <= task.time_limit) {
    return formatted("wall-clock time-out at %.2f s", r.wall_seconds);
  }
  if (r.v == verdict::WA && !r.detail.empty()) {
    // Without a newline, find returns npos and substr keeps the whole text.
    std::string line = r.detail.substr(0, r.detail.find('\n'));
    // A line of 48 stays whole; a longer one keeps its first 45 and gets three dots, so the result
    // is again 48.
    if (line.size() > note_width) line = line.substr(0, note_width - 3) + "...";
    return line;
  }
  // The limit is the divisor and must be above zero. 1.5 s under a limit of 2 s gives "75 % of the
  // limit (1.500 s)".
  return formatted("%.0f %% of the limit (%.3f s)", 100 * r.cpu_seconds / task.time_limit, r.cpu_seconds);
}

// The rows and charts come ready from write_report, so this page and the Markdown report show the
// same figures. The file is opened only once the whole text is built, so an exception on the way
// leaves an earlier page as it was.
void write_task_page(const std::filesystem::path& path, const task_result& r, const std::vector<program_row>& rows,
                     const std::vector<program_chart>& charts, const provenance& p) {
  const task_manifest& task = r.task;
  std::string html = page_start(task.name + ": verification");
  html += "<p><a id=\"overview-link\" href=\"index.html\">All tasks</a></p>\n<h1>" + escaped(task.name) + "</h1>\n";
  html += "<p>Time limit " + escaped(number_text(task.time_limit)) + " s of CPU, memory limit " +
          std::to_string(task.memory_limit_mib) + " MiB.</p>\n";
  // An empty note means that no run went without a sandbox. The notes come without a final full
  // stop, which is added here.
  const std::string bare = sandbox_note(task, r.outcome);
  html += "<p id=\"sandbox\">" + (bare.empty() ? std::string("Every run was made in a sandbox.") : escaped(bare) + ".") +
          "</p>\n";
  if (r.partial) html += "<p id=\"partial\"><strong>" + escaped(partial_note(task, r.outcome)) + ".</strong></p>\n";
  html += table_html(table_cells(rows), "table");
  if (!r.failures.empty()) {
    html += "<h2 id=\"unexpected\">Unexpected verdicts</h2>\n<pre>";
    for (const std::string& f : r.failures) html += escaped(f) + "\n";
    html += "</pre>\n";
  }
  html += grid_html(r);
  if (!charts.empty()) {
    html += "<h2 id=\"charts\">Running time against input size</h2>\n";
    for (const program_chart& c : charts) {
      // Whatever stands before the `<svg` tag, such as an XML declaration, has no place inside an
      // HTML body and is dropped. The rest is markup and goes in as it is, so texts within the
      // chart must already be escaped in it. A chart without the tag leaves an empty figure.
      const std::size_t svg = c.svg.find("<svg");
      html += "<figure data-program=\"" + escaped(c.program) + "\">" +
              (svg == std::string::npos ? std::string() : c.svg.substr(svg)) + "</figure>\n";
    }
  }
  html += "<h2 id=\"time-limit\">Time limit</h2>\n<p>" + escaped(window_line(task, window_of(task))) + "</p>\n";
  if (!r.partial) {  // a partial run checks none of the inputs
    html += "<h2 id=\"invalid\">Invalid inputs</h2>\n<p>" + escaped(invalid_line(task, r.invalid)) + ".</p>\n";
    html += "<h2 id=\"bounds\">Bounds</h2>\n" + table_html(bounds_cells(r.bounds), "bounds-table");
    html += "<h2 id=\"classes\">Classes</h2>\n" + table_html(classes_cells(r.classes), "classes-table");
  }
  write_page(path, html + page_end(p));
}

// `records` also holds this run's tasks, since write_report saves their records before it reads
// the folder. `now` holds task names as the manifests give them, not file names, because it is
// compared with t.task.
void write_overview(const std::filesystem::path& path, const std::vector<task_record>& records,
                    const std::vector<std::string>& now, const provenance& p) {
  std::string html = page_start("Problem-set verification");
  html += "<h1>Problem-set verification</h1>\n<p>This run: ";
  for (std::size_t k = 0; k < now.size(); ++k) html += (k ? ", " : "") + escaped(now[k]);
  html += ". The other tasks' rows are from the earlier run that made them.</p>\n" + legend();
  html += "<table id=\"overview\">\n<tr><th>task</th><th>program</th><th>verdicts</th><th>unexpected</th>"
          "<th>worst CPU</th><th>on test</th><th>peak memory</th><th>run</th></tr>\n";
  for (const task_record& t : records) {
    const bool current = std::find(now.begin(), now.end(), t.task) != now.end();
    for (const program_row& row : t.rows) {
      // table_cells returns the headings at 0 and this row at 1. The positions used below, 4, 5
      // and 7, are the worst CPU time, its test and the peak memory in the order of as_list; a
      // column added or moved there has to be followed here.
      const std::vector<std::string> cells = table_cells({row})[1];  // the table's own texts
      // The link repeats the name write_report gives a task's page, file_name plus ".html", so
      // both must change together.
      html += std::string("<tr data-task=\"") + escaped(t.task) + "\" data-program=\"" + escaped(row.program) +
              "\"" + (row.unexpected > 0 ? " class=\"unexpected\" data-unexpected=\"" + std::to_string(row.unexpected) + "\"" : "") +
              "><td><a href=\"" + escaped(file_name(t.task)) + ".html\">" + escaped(t.task) + "</a></td><td>" +
              escaped(row.program) + "</td><td>" + verdict_chips(row.verdicts) + "</td><td class=\"flag\">" +
              (row.unexpected > 0 ? "<span class=\"mark\">! " + std::to_string(row.unexpected) + "</span>" : "0") +
              "</td><td>" + escaped(cells[4]) + "</td><td>" + escaped(cells[5]) + "</td><td>" + escaped(cells[7]) +
              "</td><td>" + escaped(t.made) + (current ? "" : ", earlier run") + " (" + escaped(t.commit) +
              ")</td></tr>\n";
    }
  }
  html += "</table>\n";
  write_page(path, html + page_end(p));
}

}  // namespace runner
