// `runner --new TASK --input-format F [--interactive]`: a new task, written
// as a small working example that builds and verifies as it stands, for
// the setter to edit into the task. The answer is a figure every text has,
// the number of its tokens, so one template serves every input format; the
// interactive variant hides that figure behind a dialogue. The files are
// filled in from the templates in tools/runner/task/templates/ (batch/ and
// dialogue/ for what differs, @KEY@ for each field); what is the format's
// own, the generator lines of its tests and stress, is one table
// (new_task.cpp). It writes, for tasks folder DIR:
//
//   DIR/TASK/task.txt          the next free label, limits, format, program,
//                              one wrong solution, a few small tests (the first a sample), a
//                              stress line, a template's reason for each
//                              bound and class those tests leave unreached
//                              (measured on them by the format's own
//                              measure and classify), and no_time_window
//   DIR/TASK/check.cpp         tasks::TASK::make_check
//   DIR/TASK/validator.cpp     the format's parse and write (validator.h)
//   DIR/TASK/statement.tex     with the format's bound placeholders
//   DIR/TASK/wrong/TASK_lines.cpp  (interactive: TASK_off_by_one.cpp)
//   DIR/../TASK/TASK.cpp       the program, beside the tasks folder
// With own_format, a task whose validator defines its format, a grid of
// '.' and '#' cells (templates/own/): DIR/TASK/task.txt (format own, a
// hand-made test, tests of its own generator, the default check),
// validator.cpp (reporting its bounds and classes), statement.tex,
// CMakeLists.txt (its generator TASK_gen), TASK_gen.cpp, data/cross.in,
// invalid/*.in (its format's invalid inputs, all it has),
// wrong/TASK_rows.cpp and the program DIR/../TASK/TASK.cpp; nothing is
// run, as none of its tools is built yet.
// And for an interactive task also
//   DIR/TASK/CMakeLists.txt    builds the judge TASK_judge (add_task_tool)
//   DIR/TASK/TASK_judge.cpp    the judge, on tools/protocol
//   DIR/TASK/sample1.interaction  the sample's dialogue
//
// Costs the generators' runs on a handful of small tests. Tested by
// tests/new_task_test.cpp, which also holds the fixture tasks
// (tests/fixture_task/) to be exactly what it writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

struct new_task {
  std::string name;    // the task's, its program's and its namespace's
  std::string format;  // a format of test_formats.h; empty with own_format
  bool interactive = false;
  bool own_format = false;  // a format of the task's own (templates/own/)
  std::filesystem::path tasks;  // DIR
  std::filesystem::path bin;    // where the generators are
};

// Whether `name` can name a task: a letter, then letters, digits and '_'
// (it becomes a folder, a C++ namespace and target names).
bool task_name_ok(const std::string& name);

// The folder beside DIR that holds the task's program folder.
std::filesystem::path programs_folder(const std::filesystem::path& tasks);

// Writes the task and returns the files written, in order. Throws
// std::runtime_error, having written nothing, when DIR is no folder, the
// task's or its program's folder exists, the format has no template or a
// generator fails.
std::vector<std::filesystem::path> write_new_task(const new_task& t);

}  // namespace runner
