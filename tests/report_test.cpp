// The HTML report's pieces (tools/runner/report/html.h, run_record.h): what
// a grid cell says of a run beside its verdict, the escaping of every text a
// task or a run brings onto a page, and the per-task records the overview
// is built from: written and read back, a damaged one left out, and the
// earlier run's rows kept and dated beside this run's.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "report/html.h"
#include "report/run_record.h"

namespace fs = std::filesystem;

namespace {

using runner::run_result;
using runner::verdict;

// Reads the file byte for byte. A file that cannot be opened gives an empty string rather than an
// error, so a page that was never written shows up in the callers as text not found.
std::string slurp_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A manifest whose second program and second test carry markup characters, while the first of each
// is plain. The time limit of 2 s is the base of the percentages expected below.
runner::task_manifest two_programs() {
  runner::task_manifest m;
  m.name = "demo";
  m.time_limit = 2;
  m.memory_limit_mib = 64;
  m.no_window_reason = "a test's task";
  // An empty third field marks an accepted program; the second program is declared to fail with
  // WA, so its WA run counts as expected.
  m.programs = {{"good", {"good"}, std::nullopt}, {"bad<&>\"", {"bad"}, verdict::WA}};
  m.tests = {{{"gen", "-n", "1"}, {}, 1, false}, {{"gen", "-n", "<2>"}, {}, 2, false}};
  return m;
}

run_result run_of(verdict v, double cpu, double wall, const std::string& detail = "") {
  run_result r;
  r.v = v;
  r.cpu_seconds = cpu;
  r.wall_seconds = wall;
  r.detail = detail;
  r.sandboxed = true;
  return r;
}

TEST(CellNote, SaysWhatTheVerdictAloneDoesNot) {
  const runner::task_manifest m = two_programs();
  struct Case {
    run_result run;
    std::string note;
  };
  // Against the limit of 2 s, 0.5 s of CPU is 25 % and 2.4 s is 120 %. The two TL cases differ in
  // CPU time: only the one that used up the limit gets a share.
  const std::vector<Case> cases = {
      {run_of(verdict::OK, 0.5, 0.6), "25 % of the limit (0.500 s)"},
      {run_of(verdict::TL, 2.4, 2.5, "2.40 s of CPU"), "120 % of the limit (2.400 s)"},
      // Stopped by the wall clock: its CPU time is no share of anything.
      {run_of(verdict::TL, 0.002, 5.01, "killed after 5.01 s of real time"), "wall-clock time-out at 5.01 s"},
      {run_of(verdict::WA, 0.1, 0.1, "line 3: expected \"7\", got \"8\""), "line 3: expected \"7\", got \"8\""},
      // The first line of a checker's message, cut short.
      {run_of(verdict::WA, 0.1, 0.1, "wrong answer: " + std::string(80, 'x') + "\nmore"),
       "wrong answer: " + std::string(31, 'x') + "..."},
      {run_of(verdict::skip, 0, 0), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(runner::cell_note(m, c.run), c.note) << c.run.detail;
  // Index 4 is the long checker message, so a case inserted before it shifts this check. The 14
  // characters of "wrong answer: ", 31 of x and 3 dots make 48.
  EXPECT_EQ(runner::cell_note(m, cases[4].run).size(), 48u);
}

TEST(TaskPage, EscapesEveryTextOfTheTaskAndItsRuns) {
  const proc::temp_dir dir("report_test");
  runner::task_result r;
  r.task = two_programs();
  for (const char* name : {"demo/01", "demo/02"}) {
    runner::test_case t;
    t.name = name;
    r.outcome.tests.push_back(t);
  }
  // One inner list per test, holding one run per program in the manifest's order: the 1.9 s run is
  // test 02 of "good", and the WA beside it belongs to the wrong solution.
  r.outcome.runs = {{run_of(verdict::OK, 0.1, 0.1), run_of(verdict::OK, 0.1, 0.1)},
                    {run_of(verdict::OK, 1.9, 2.0), run_of(verdict::WA, 0.1, 0.1, "line 1: <script>x</script> & 'y'")}};
  r.failures = {"demo/02 <b>: WA"};
  const runner::provenance p{"2026-01-02 03:04:05 UTC", "abc1234", "CPU <model>", 3, "--report <dir>"};
  const fs::path page = dir.path / "demo.html";
  runner::write_task_page(page, r, runner::summarise(r.task, r.outcome), {}, p);
  const std::string html = slurp_file(page);
  // These must be absent from the whole page, its own markup included: a bare script tag added to
  // the template would fail here even with every text escaped.
  for (const char* raw : {"<script>", "<b>:", "bad<&>", "CPU <model>", "<dir>", "-n <2>"}) {
    EXPECT_EQ(html.find(raw), std::string::npos) << raw;
  }
  // The escaped forms must be present as well, since a page that simply dropped the texts would
  // pass the loop above.
  for (const char* shown : {"&lt;script&gt;x&lt;/script&gt; &amp; &apos;y&apos;", "demo/02 &lt;b&gt;: WA",
                            "data-program=\"bad&lt;&amp;&gt;&quot;\"", "CPU &lt;model&gt;",
                            "--report &lt;dir&gt;", "-n &lt;2&gt;"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
  // The wrong solution's WA is allowed; the accepted run at 95 % is near the limit.
  EXPECT_EQ(html.find("data-unexpected"), std::string::npos);
  // Matched as one string, so the order of the attributes counts too. 1.9 s of 2 s is the 95 %.
  EXPECT_NE(html.find("data-test=\"02\" data-program=\"good\" data-verdict=\"OK\" data-near=\"1\""), std::string::npos);
  EXPECT_NE(html.find("<span id=\"made\">2026-01-02 03:04:05 UTC</span>"), std::string::npos);
  EXPECT_NE(html.find("<span id=\"commit\">abc1234</span>"), std::string::npos);
}

// Builds a record of one row with fixed figures that agree with each other: 3 OK and 1 expected TL
// make 4 passed, and 3 OK and 2 TL make 5 run. The unexpected count comes from the caller and is
// not derived from them; the record's own failure count stays 1.
runner::task_record record_of(const std::string& task, const std::string& made, int unexpected) {
  runner::program_row row;
  row.task = task;
  row.program = task + "\tfast";  // a tab, which a record's fields cannot hold
  row.time_limit = 1.5;
  row.memory_limit_mib = 256;
  row.ok = 3, row.passed = 4, row.run = 5, row.skipped = 1;
  row.unexpected = unexpected;
  row.verdicts = {{verdict::OK, 3}, {verdict::TL, 2}};
  row.expected_failures = {{verdict::TL, 1}};
  row.worst_cpu = 0.203, row.worst_wall = 0.25, row.worst_test = task + "/07";
  row.worst_peak_kib = 2048;
  row.min_queries = 9, row.max_queries = 12;
  return {task, made, "c0ffee1", 1, {row}};
}

TEST(Records, ReadBackAsWrittenAndADamagedOneIsLeftOut) {
  const proc::temp_dir dir("report_test");
  // Written in the order b, a, but expected back as a, b, so the order of writing must not decide
  // the order of the result.
  runner::write_record(dir.path / "b.data", record_of("b", "2026-01-02 00:00:00 UTC", 1));
  runner::write_record(dir.path / "a.data", record_of("a", "2026-01-01 00:00:00 UTC", 0));
  std::string whole = slurp_file(dir.path / "a.data");
  // Each temporary stream closes at the end of its statement, so the bytes are on disk before the
  // folder is read.
  std::ofstream(dir.path / "cut.data") << whole.substr(0, whole.size() - 4);  // no "end"
  std::ofstream(dir.path / "other.data") << "something else\n";
  const std::vector<runner::task_record> records = runner::read_records(dir.path);
  // Stops the test here, as the lines below index both records.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].task, "a");
  EXPECT_EQ(records[1].task, "b");
  const runner::program_row& row = records[1].rows.at(0);
  EXPECT_EQ(records[1].made, "2026-01-02 00:00:00 UTC");
  EXPECT_EQ(records[1].commit, "c0ffee1");
  EXPECT_EQ(records[1].failures, 1u);
  EXPECT_EQ(row.program, "b fast");
  EXPECT_EQ(row.task, "b");
  EXPECT_EQ(row.time_limit, 1.5);
  EXPECT_EQ(row.memory_limit_mib, 256);
  // Each count has a decimal digit of its own, 3 + 40 + 500 + 1000, so two swapped fields change
  // the sum.
  EXPECT_EQ(row.ok + row.passed * 10 + row.run * 100 + row.skipped * 1000, 1543);
  EXPECT_EQ(row.unexpected, 1);
  EXPECT_EQ(row.verdicts, (std::map<verdict, int>{{verdict::OK, 3}, {verdict::TL, 2}}));
  EXPECT_EQ(row.expected_failures, (std::map<verdict, int>{{verdict::TL, 1}}));
  // Compared exactly: 0.203 has no finite binary form, so the text in the file must read back to
  // the very same double.
  EXPECT_EQ(row.worst_cpu, 0.203);
  EXPECT_EQ(row.worst_wall, 0.25);
  EXPECT_EQ(row.worst_test, "b/07");
  EXPECT_EQ(row.worst_peak_kib, 2048);
  EXPECT_EQ(row.min_queries, 9);
  EXPECT_EQ(row.max_queries, 12);
}

TEST(Overview, KeepsEveryRecordedTaskAndDatesTheEarlierOnes) {
  const proc::temp_dir dir("report_test");
  const std::vector<runner::task_record> records = {record_of("a", "2026-01-01 00:00:00 UTC", 0),
                                                    record_of("b", "2026-01-02 00:00:00 UTC", 2)};
  const runner::provenance p{"2026-01-02 00:00:00 UTC", "unknown", "cpu", 1, ""};
  // Only b is named as a task of this run, and the provenance bears b's date; a stands for the
  // earlier run.
  runner::write_overview(dir.path / "index.html", records, {"b"}, p);
  const std::string html = slurp_file(dir.path / "index.html");
  // Cuts out the task's first table row, up to its closing tag, or gives an empty string when
  // there is none. The search text leaves the tag open, as more attributes may follow.
  auto row_of = [&](const std::string& task) {
    const std::size_t at = html.find("<tr data-task=\"" + task + "\"");
    return at == std::string::npos ? std::string() : html.substr(at, html.find("</tr>", at) - at);
  };
  const std::string a = row_of("a"), b = row_of("b");
  // An empty row would pass the checks below that a text is absent, so both rows must exist first.
  ASSERT_FALSE(a.empty()) << html;
  ASSERT_FALSE(b.empty()) << html;
  EXPECT_NE(a.find("2026-01-01 00:00:00 UTC, earlier run"), std::string::npos) << a;
  // The commit shown is the one in b's record; the provenance of this run says "unknown".
  EXPECT_NE(b.find("2026-01-02 00:00:00 UTC (c0ffee1)"), std::string::npos) << b;
  EXPECT_EQ(b.find("earlier run"), std::string::npos) << b;
  // The worst time against the limit, the peak memory, the counts in colour, the unexpected marked.
  EXPECT_NE(a.find("<td>0.203 s of 1.5</td>"), std::string::npos) << a;
  // 2048 KiB / 1024 = 2.0 MiB.
  EXPECT_NE(a.find("<td>2.0 MiB of 256</td>"), std::string::npos) << a;
  EXPECT_NE(a.find("<span class=\"chip v-TL\">TL 2</span>"), std::string::npos) << a;
  // With a count of 0 the word may not occur in the row at all, not even as a class or an
  // attribute.
  EXPECT_EQ(a.find("unexpected"), std::string::npos) << a;
  EXPECT_NE(b.find("class=\"unexpected\" data-unexpected=\"2\""), std::string::npos) << b;
  EXPECT_NE(b.find("<a href=\"b.html\">b</a>"), std::string::npos) << b;
  EXPECT_NE(html.find("<code id=\"options\">(none)</code>"), std::string::npos);
}

}  // namespace
