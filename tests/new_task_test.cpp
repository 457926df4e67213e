// `runner --new` end to end: what it writes for both fixtures is the
// checked-in fixture (tests/fixture_task/), byte for byte and file for
// file, so the fixture suite (fixture_task_test.cpp) verifies exactly what
// a setter gets; for every format, batch and dialogue, the manifest's
// reasons are exactly the bounds and classes its tests leave unreached,
// the statement's placeholders are the format's, and the batch wrong
// solution has a test to fail on; the sample dialogue is what the judge
// says; and each refusal is one line, exit status 2 and nothing written.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "package/statement.h"
#include "package/tex_html.h"
#include "process.h"
#include "support/process.h"
#include "task/bounds_table.h"
#include "task/manifest.h"
#include "task/test_formats.h"

namespace fs = std::filesystem;

namespace {

struct fixture {
  std::string name, format;  // format: empty for a format of the task's own
  bool interactive;
};

const std::vector<fixture> fixtures = {{"fixture_tokens", "sequence", false},
                                       {"fixture_dialogue", "children_list", true},
                                       {"fixture_grid", "", false}};

// The options of `runner --new` that write the fixture.
std::vector<std::string> new_options(const fixture& f) {
  std::vector<std::string> args = {"--new", f.name};
  if (f.format.empty()) args.push_back("--own-format");
  if (!f.format.empty()) args.insert(args.end(), {"--input-format", f.format});
  if (f.interactive) args.push_back("--interactive");
  return args;
}

run_result new_task(const fs::path& tasks, const fixture& f) {
  std::vector<std::string> args = {"--tasks", tasks.string()};
  for (const std::string& a : new_options(f)) args.push_back(a);
  return run_program(program_path("runner"), args);
}

// Every file of the task `name` below `top` (its folder in top/tasks and
// its program's in top), by its path from `top`, with its bytes.
std::map<std::string, std::string> task_files(const fs::path& top, const std::string& name) {
  std::map<std::string, std::string> files;
  for (const fs::path& dir : {top / "tasks" / name, top / name}) {
    if (!fs::exists(dir)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
      if (e.is_regular_file()) files[fs::relative(e.path(), top).string()] = proc::slurp(e.path());
    }
  }
  return files;
}

// Every path below `dir`, folders too.
std::vector<std::string> tree(const fs::path& dir) {
  std::vector<std::string> paths;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    paths.push_back(fs::relative(e.path(), dir).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string generate(const std::vector<std::string>& command) {
  const run_result r = run_program(program_path(command[0]), {command.begin() + 1, command.end()});
  EXPECT_EQ(r.exit_code, 0) << runner::join_words(command) << r.err;
  return r.out;
}

// Written one after the other into one folder, as the fixtures were, so
// that each takes the next label.
TEST(NewTask, WritesTheFixturesByteForByte) {
  const proc::temp_dir scratch("new_task_test");
  fs::create_directories(scratch.path / "tasks");
  for (const fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const run_result r = new_task(scratch.path / "tasks", f);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::map<std::string, std::string> written = task_files(scratch.path, f.name),
                                             checked_in = task_files(FIXTURE_DIR, f.name);
    ASSERT_FALSE(written.empty());
    std::vector<std::string> names, fixture_names;
    for (const auto& [path, text] : written) names.push_back(path);
    for (const auto& [path, text] : checked_in) fixture_names.push_back(path);
    EXPECT_EQ(names, fixture_names) << "regenerate the fixture: runner " << runner::join_words(new_options(f))
                                    << " --tasks tests/fixture_task/tasks";
    for (const auto& [path, text] : written) {
      auto it = checked_in.find(path);
      if (it != checked_in.end()) {
        EXPECT_EQ(text, it->second) << path << " differs from the fixture's";
      }
      // One line per file written, then what comes next: no line to add
      // anywhere, as the build finds the program from the manifest.
      EXPECT_NE(r.out.find("wrote " + (scratch.path / path).string() + "\n"), std::string::npos) << r.out;
    }
    EXPECT_NE(r.out.find("next:\n  verify it (the runner builds what it runs): "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("add_program"), std::string::npos) << r.out;
  }
}

// The template for each format: its manifest reads, its reasons are the
// runner's findings on its tests, and its statement fills in and renders.
TEST(NewTask, EveryFormatHasAWorkingTemplate) {
  const proc::temp_dir scratch("new_task_test");
  fs::create_directories(scratch.path / "tasks");
  ASSERT_FALSE(runner::format_names().empty());
  for (const std::string& format : runner::format_names()) {
    for (const bool interactive : {false, true}) {
      const std::string name = "t_" + format + (interactive ? "_dialogue" : "");
      SCOPED_TRACE(name);
      const run_result r = new_task(scratch.path / "tasks", {name, format, interactive});
      ASSERT_EQ(r.exit_code, 0) << r.err;
      const fs::path folder = scratch.path / "tasks" / name;
      const runner::task_manifest m = runner::read_manifest(folder / "task.txt");
      EXPECT_EQ(m.format, format);
      EXPECT_EQ(m.judge, interactive ? std::vector<std::string>{name + "_judge"} : std::vector<std::string>{});
      ASSERT_EQ(m.programs.size(), 2u);
      EXPECT_EQ(m.programs[1].label, name + (interactive ? "_off_by_one" : "_lines"));
      EXPECT_FALSE(m.stress.empty());
      ASSERT_FALSE(m.tests.empty());
      EXPECT_TRUE(m.tests[0].sample);

      std::vector<runner::test_case> tests;
      bool line_of_two_tokens = false;
      for (std::size_t i = 0; i < m.tests.size(); ++i) {
        const std::string text = generate(m.tests[i].command);
        runner::validator_report got = runner::read_validator_report(runner::format_report(format, text));
        runner::test_case t;
        t.name = name + "/0" + std::to_string(i + 1);
        t.input = t.name;
        t.quantities = got.quantities;
        t.reached = got.reached;
        t.classes = got.classes;
        t.in_class = got.in_class;
        tests.push_back(t);
        line_of_two_tokens = line_of_two_tokens || text.find(' ') != std::string::npos;
      }
      EXPECT_TRUE(line_of_two_tokens) << "no test on which the count of lines falls short";
      const std::vector<runner::task_quantity> bounds = tests.at(0).quantities;
      EXPECT_EQ(runner::bound_failures(m, runner::bound_rows(m, bounds, tests)), std::vector<std::string>{});
      EXPECT_EQ(runner::class_failures(m, runner::class_rows(m, tests.at(0).classes, tests)),
                std::vector<std::string>{});
      std::vector<std::string> quantities, classes;
      for (const runner::task_quantity& q : bounds) quantities.push_back(q.name);
      for (const runner::task_class& c : tests.at(0).classes) classes.push_back(c.name);
      EXPECT_EQ(runner::manifest_name_faults(m, quantities, classes), std::vector<std::string>{});

      const fs::path statement = folder / "statement.tex";
      const std::string tex = runner::with_bounds(proc::slurp(statement), bounds, statement.string());
      EXPECT_EQ(tex.find('@'), std::string::npos);
      const std::string source = proc::slurp(statement);
      for (const runner::task_quantity& q : bounds) {
        const std::string placeholder = "@" + q.name + ".hi@";
        EXPECT_NE(source.find(placeholder), std::string::npos) << q.name;
      }
      EXPECT_NO_THROW(runner::tex_to_html(tex, statement.string()));
      if (interactive) {
        const fs::path file = folder / "sample1.interaction";
        EXPECT_NO_THROW(runner::read_interaction(proc::slurp(file), file.string()));
      }
    }
  }
}

// The dialogue's sample, as the statement shows it: the judge's replies to
// its queries on the sample test, which it accepts.
TEST(NewTask, TheSampleDialogueIsTheJudges) {
  const fixture& f = fixtures[1];
  const fs::path folder = fs::path(FIXTURE_DIR) / "tasks" / f.name;
  const runner::task_manifest m = runner::read_manifest(folder / "task.txt");
  ASSERT_TRUE(m.tests.at(0).sample);
  const proc::temp_dir scratch("new_task_test");
  proc::write_file(scratch.path / "sample", generate(m.tests[0].command));
  const runner::dialogue d = runner::read_interaction(proc::slurp(folder / "sample1.interaction"), "sample1");
  std::string queries, replies;
  for (const runner::exchange& e : d) (e.from_program ? queries : replies) += e.line + "\n";
  const run_result judge =
      run_program(program_path(f.name + "_judge"), {(scratch.path / "sample").string()}, {queries});
  EXPECT_EQ(judge.exit_code, 0) << judge.err;
  EXPECT_NE(judge.err.find(f.name + "_judge: accepted: answer 12, figure 12"), std::string::npos) << judge.err;
  EXPECT_EQ(judge.out, replies);
  EXPECT_NE(proc::slurp(folder / "statement.tex").find("the test holds $12$ tokens"), std::string::npos);

  // The program holds the same dialogue (it asks what the sample shows).
  const run_result program = run_program(program_path(f.name), {}, {replies});
  EXPECT_EQ(program.exit_code, 0) << program.err;
  EXPECT_EQ(program.out, queries);
}

TEST(NewTask, RefusalsWriteNothing) {
  const proc::temp_dir scratch("new_task_test");
  const fs::path tasks = scratch.path / "tasks";
  fs::create_directories(tasks / "taken");
  fs::create_directories(scratch.path / "held");
  const std::vector<std::string> before = tree(scratch.path);
  const std::string formats = "children_list, circle, coloured_tree, queue_script, sequence";
  const std::string help = " (runner --help tells the options)\n";
  auto bad_name = [&](const std::string& name) {
    return "runner: --new takes a name of letters, digits and '_' that starts with a letter, not '" + name + "'" +
           help;
  };
  struct refusal {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string mode = "runner: --new writes a task and runs nothing: it goes with --input-format, "
                           "--interactive, --own-format, --tasks and --bin" + help;
  const std::vector<refusal> refusals = {
      {{"--new", "9lives", "--input-format", "sequence"}, bad_name("9lives")},
      {{"--new", "_hidden", "--input-format", "sequence"}, bad_name("_hidden")},
      {{"--new", "a-b", "--input-format", "sequence"}, bad_name("a-b")},
      {{"--new", "../escape", "--input-format", "sequence"}, bad_name("../escape")},
      {{"--new", "a/b", "--input-format", "sequence"}, bad_name("a/b")},
      {{"--new", "a b", "--input-format", "sequence"}, bad_name("a b")},
      {{"--new=", "--input-format", "sequence"}, bad_name("")},
      {{"--new", "taken", "--input-format", "sequence"}, "runner: " + (tasks / "taken").string() +
                                                            " exists; not writing over it\n"},
      {{"--new", "held", "--input-format", "sequence", "--interactive"},
       "runner: " + (scratch.path / "held").string() + " exists; not writing over it\n"},
      {{"--new", "fresh", "--input-format", "tree"},
       "runner: unknown format 'tree' (the formats are " + formats + ")" + help},
      {{"--new", "fresh"}, "runner: --new needs --input-format F, one of " + formats + ", or --own-format" + help},
      {{"--input-format", "sequence"}, "runner: --input-format, --interactive and --own-format go with --new" + help},
      {{"--interactive", "mex_scan"}, "runner: --input-format, --interactive and --own-format go with --new" + help},
      {{"--own-format"}, "runner: --input-format, --interactive and --own-format go with --new" + help},
      {{"--new", "fresh", "--own-format", "--input-format", "sequence"},
       "runner: --own-format goes with neither --input-format nor --interactive" + help},
      {{"--new", "fresh", "--own-format", "--interactive"},
       "runner: --own-format goes with neither --input-format nor --interactive" + help},
      {{"--new", "taken", "--own-format"}, "runner: " + (tasks / "taken").string() + " exists; not writing over it\n"},
      {{"--new", "fresh", "--input-format", "sequence", "mex_scan"}, mode},
      {{"--new", "fresh", "--input-format", "sequence", "--stress", "mex_scan"}, mode},
      {{"--new", "fresh", "--input-format", "sequence", "--time-limits"}, mode},
  };
  for (const refusal& c : refusals) {
    std::vector<std::string> args = {"--tasks", tasks.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(c.args));
    const run_result r = run_program(program_path("runner"), args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(tree(scratch.path), before);
  }
  // No tasks folder: none is made.
  const run_result r =
      run_program(program_path("runner"), {"--tasks", (scratch.path / "none").string(), "--new", "fresh",
                                           "--input-format", "sequence"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "runner: no tasks folder at " + (scratch.path / "none").string() + "\n");
  EXPECT_EQ(tree(scratch.path), before);
}

// The fixtures' statements through pdflatex, as a package would render
// them once their window is recorded.
TEST(NewTask, TheFixturesStatementsRender) {
  const proc::temp_dir scratch("new_task_test");
  for (const fixture& f : fixtures) {
    // The own format's statement takes its bounds from its validator, which
    // statement_test's every_task_renders runs.
    if (f.format.empty()) continue;
    SCOPED_TRACE(f.name);
    const fs::path folder = fs::path(FIXTURE_DIR) / "tasks" / f.name;
    std::vector<runner::sample> samples;
    std::vector<runner::dialogue> dialogues;
    if (f.interactive) {
      dialogues.push_back(runner::read_interaction(proc::slurp(folder / "sample1.interaction"), "sample1"));
    } else {
      samples.push_back({"2\n1 -5\n", "3\n"});
    }
    const runner::task_manifest m = runner::read_manifest(folder / "task.txt");
    const std::string first = generate(m.tests.at(0).command);
    runner::write_statement(folder / "statement.tex", samples, dialogues, scratch.path / f.name,
                            runner::read_validator_report(runner::format_report(f.format, first)).quantities);
    EXPECT_TRUE(fs::exists(scratch.path / f.name / "problem.pdf"));
    EXPECT_EQ(runner::statement_name(folder / "statement.tex"),
              f.interactive ? "Fixture Dialogue" : "Fixture Tokens");
  }
}

}  // namespace
