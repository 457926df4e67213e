// A new task from the template; see new_task.h.
#include "task/new_task.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "files.h"
#include "process.h"
#include "task/bounds_table.h"
#include "task/manifest.h"
#include "task/test_formats.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// What is the format's own: its tests' generator lines, seeds included (the
// first is the sample), and its stress line, as its format.txt gives them
// (tools/formats/<format>/format.txt). The tests are small, and at least
// one holds a line of two tokens or more, where the batch wrong solution's
// count of lines falls short.
struct format_example {
  std::vector<std::string> tests;
  std::string stress;
};

format_example example_of(const std::string& format) {
  const fs::path file = format_dir(format) / "format.txt";
  if (!fs::is_regular_file(file)) throw std::runtime_error("the format " + format + " has no " + file.string());
  format_example e;
  std::istringstream lines(proc::slurp(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("test ", 0) == 0) e.tests.push_back(line.substr(5));
    if (line.rfind("stress ", 0) == 0) e.stress = line.substr(7);
  }
  if (e.tests.empty() || e.stress.empty()) {
    throw std::runtime_error(file.string() + ": the example needs `test LINE` lines, the first the sample, "
                             "and a `stress LINE`");
  }
  return e;
}

// The dialogue's query limit: the program's doubling and halving need
// 2 * (floor(log2 f) + 1) queries for a figure f below 2^31.
constexpr int query_limit = 64;

// `text` with every @KEY@ of `values` replaced.
std::string filled(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : values) {
    const std::string mark = "@" + key + "@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// "Token Count" for token_count.
std::string title_of(const std::string& name) {
  std::string title;
  bool start = true;
  for (char ch : name) {
    if (ch == '_') {
      title += ' ';
      start = true;
    } else {
      title += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      start = false;
    }
  }
  return title;
}

std::string tex_escaped(const std::string& word) {
  std::string out;
  for (char ch : word) out += ch == '_' ? std::string("\\_") : std::string(1, ch);
  return out;
}

// The number of tokens of the sample, for its dialogue: what the written
// check and judge count (templates/token_count.cpp) on a valid test, whose only
// blanks are spaces and line breaks.
long long words_of(const std::string& text) {
  std::istringstream in(text);
  long long words = 0;
  for (std::string word; in >> word;) ++words;
  return words;
}

// The dialogue that the written program holds with the judge over a
// figure: "? k" doubling from 1 to the first NO, then halving the gap
// between the last YES and that NO, then "! figure".
std::string dialogue_of(long long figure) {
  std::string text;
  auto ask = [&](long long k) {
    text += ">? " + std::to_string(k) + "\n<" + (figure >= k ? "YES" : "NO") + "\n";
    return figure >= k;
  };
  long long yes = 0, no = 1;
  while (ask(no)) {
    yes = no;
    no *= 2;
  }
  while (no - yes > 1) {
    const long long mid = yes + (no - yes) / 2;
    (ask(mid) ? yes : no) = mid;
  }
  return text + ">! " + std::to_string(yes) + "\n";
}

// The text of the template file `name`, a path in the templates' folder.
std::string template_text(const std::string& name) {
  const fs::path path = fs::path(TEMPLATE_DIR) / name;
  if (!fs::is_regular_file(path)) throw std::runtime_error("the template " + path.string() + " is missing");
  return proc::slurp(path);
}

// The letter after the greatest that the manifests of `tasks` give, or
// the first free one once Z is taken: a new task goes at the set's end.
std::string next_label(const fs::path& tasks) {
  std::string taken;
  for (const fs::directory_entry& e : fs::directory_iterator(tasks)) {
    if (fs::exists(e.path() / "task.txt")) taken += read_manifest(e.path() / "task.txt").label;
  }
  const char last = taken.empty() ? 'A' - 1 : *std::max_element(taken.begin(), taken.end());
  if (last < 'Z') return std::string(1, static_cast<char>(last + 1));
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (taken.find(c) == std::string::npos) return std::string(1, c);
  }
  throw std::runtime_error("every label from A to Z is taken in " + tasks.string());
}

struct made_test {
  std::string text;
  test_case measured;
};

made_test generate(const new_task& t, const std::string& line, std::size_t index, const fs::path& work) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t space = line.find(' ', at);
    words.push_back(line.substr(at, space - at));
    at = space == std::string::npos ? line.size() : space + 1;
  }
  const proc::command cmd{(t.bin / words[0]).string(), {words.begin() + 1, words.end()}};
  const fs::path out = work / std::to_string(index);
  const proc::limited_run g = proc::run_limited(cmd, "/dev/null", out, 60, 120);
  if (g.wall_killed || g.end.signal != 0 || g.end.exit_code != 0) {
    throw std::runtime_error("the template's test `" + line + "` cannot be made: " + cmd.path +
                             " failed (is it built?): " + g.end.err.substr(0, g.end.err.find('\n')));
  }
  made_test m{proc::slurp(out), {}};
  validator_report got;
  try {
    got = read_validator_report(format_report(t.format, m.text));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("the template's test `" + line + "` is not a valid " + t.format + " test: " + e.what());
  }
  m.measured.name = t.name + "/" + (index < 9 ? "0" : "") + std::to_string(index + 1);
  m.measured.input = out;
  m.measured.quantities = std::move(got.quantities);
  m.measured.reached = std::move(got.reached);
  m.measured.classes = std::move(got.classes);
  m.measured.in_class = std::move(got.in_class);
  return m;
}

// The manifest's reasons for the bounds and classes that `tests` leave
// unreached, found as the runner finds them.
std::string template_reasons(const new_task& t, const std::vector<test_case>& tests) {
  task_manifest none;
  none.name = t.name;
  std::string text;
  const reported_lists lists = task_lists(tests);
  for (const bound_row& r : bound_rows(none, lists.quantities, tests)) {
    if (!both_ends_reached(r)) {
      text += "bound " + std::string(r.q.name) +
              " the template's tests are small; the setter's to replace with a test or a reason\n";
    }
  }
  for (const class_row& r : class_rows(none, lists.classes, tests)) {
    if (r.first_test.empty()) {
      text += "class " + std::string(r.c.name) +
              " the template's tests have none; the setter's to replace with a test or a reason\n";
    }
  }
  return text.empty() ? "" : "\n# What the tests leave unreached, measured on them.\n" + text;
}

// The statement's list of the bounds that the template's validator reports.
std::string bounds_items(const std::vector<test_case>& tests) {
  std::string items;
  for (const task_quantity& q : task_lists(tests).quantities) {
    const std::string n = q.name;
    items += "  \\item $@" + n + ".lo@ \\le$ \\texttt{" + tex_escaped(n) + "} $\\le @" + n + ".hi@$;\n";
  }
  if (!items.empty()) items.replace(items.size() - 2, 1, ".");
  return items;
}

}  // namespace

bool task_name_ok(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  }
  return true;
}

fs::path programs_folder(const fs::path& tasks) {
  fs::path dir = tasks.lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();
  if (dir.filename() == "." || dir.filename() == "..") return fs::weakly_canonical(dir).parent_path();
  return dir.parent_path();
}

namespace {

using task_files = std::vector<std::pair<fs::path, std::string>>;

// The files of a task in one of the shared formats, batch or dialogue.
task_files format_files(const new_task& t, const fs::path& folder, const fs::path& program_dir) {
  const format_example e = example_of(t.format);
  std::vector<test_case> measured;
  std::string sample;
  {
    const proc::temp_dir work("runner-new");
    for (std::size_t i = 0; i < e.tests.size(); ++i) {
      made_test m = generate(t, e.tests[i], i, work.path);
      if (i == 0) sample = m.text;
      measured.push_back(std::move(m.measured));
    }
  }

  const std::string kind = t.interactive ? "dialogue/" : "batch/";
  const std::string wrong = t.name + (t.interactive ? "_off_by_one" : "_lines");
  std::string other_tests;
  for (std::size_t i = 1; i < e.tests.size(); ++i) other_tests += "test " + e.tests[i] + "\n";
  const std::map<std::string, std::string> values = {
      {"task", t.name},
      {"format", t.format},
      {"format_tex", tex_escaped(t.format)},
      {"title", title_of(t.name)},
      {"label", next_label(t.tasks)},
      {"limit", std::to_string(query_limit)},
      {"sample_figure", std::to_string(words_of(sample))},
      {"token_count", template_text("token_count.cpp")},
      {"sample_test", e.tests[0]},
      {"other_tests", other_tests},
      {"stress", e.stress},
      {"reasons", template_reasons(t, measured)},
  };
  auto from = [&](const std::string& name) { return filled(template_text(name), values); };
  task_files files = {
      {folder / "task.txt", from(kind + "task.txt")},
      {folder / "check.cpp", from(kind + "check.cpp")},
      {folder / "validator.cpp", from("validator.cpp")},
      // The bounds' placeholders go in after the filling, which would take them for its own.
      {folder / "statement.tex", filled(from(kind + "statement.tex"), {{"bounds", bounds_items(measured)}})},
  };
  if (t.interactive) {
    files.push_back({folder / "CMakeLists.txt", from("dialogue/CMakeLists.txt")});
    files.push_back({folder / (t.name + "_judge.cpp"), from("dialogue/judge.cpp")});
    files.push_back({folder / "sample1.interaction", dialogue_of(words_of(sample))});
    // One source serves the program and, with another answer, its wrong solution.
    std::map<std::string, std::string> program = values;
    program["program"] = wrong;
    program["what"] = from("dialogue/wrong_what.txt");
    program["answer"] = "no";
    files.push_back({folder / "wrong" / (wrong + ".cpp"), filled(template_text("dialogue/program.cpp"), program)});
    program["program"] = t.name;
    program["what"] = from("dialogue/program_what.txt");
    program["answer"] = "yes";
    files.push_back({program_dir / (t.name + ".cpp"), filled(template_text("dialogue/program.cpp"), program)});
  } else {
    files.push_back({folder / "wrong" / (wrong + ".cpp"), from("batch/wrong.cpp")});
    files.push_back({program_dir / (t.name + ".cpp"), from("batch/program.cpp")});
  }
  return files;
}

// The files of a task of its own format (templates/own/): nothing is
// measured, as neither its generator nor its validator is built yet; its
// tests reach every bound and class of the template's validator.
task_files own_format_files(const new_task& t, const fs::path& folder, const fs::path& program_dir) {
  const std::map<std::string, std::string> values = {
      {"task", t.name}, {"title", title_of(t.name)}, {"label", next_label(t.tasks)}};
  auto from = [&](const std::string& name) { return filled(template_text("own/" + name), values); };
  task_files files = {
      {folder / "task.txt", from("task.txt")},
      {folder / "validator.cpp", from("validator.cpp")},
      {folder / "statement.tex", from("statement.tex")},
      {folder / "CMakeLists.txt", from("CMakeLists.txt")},
      {folder / (t.name + "_gen.cpp"), from("generator.cpp")},
      {folder / "data" / "cross.in", from("data/cross.in")},
  };
  std::vector<fs::path> invalid;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TEMPLATE_DIR) / "own" / "invalid")) {
    invalid.push_back(e.path().filename());
  }
  std::sort(invalid.begin(), invalid.end());
  for (const fs::path& name : invalid) files.push_back({folder / "invalid" / name, from("invalid" / name)});
  files.push_back({folder / "wrong" / (t.name + "_rows.cpp"), from("wrong.cpp")});
  files.push_back({program_dir / (t.name + ".cpp"), from("program.cpp")});
  return files;
}

}  // namespace

std::vector<fs::path> write_new_task(const new_task& t) {
  if (!task_name_ok(t.name)) throw std::invalid_argument("not a task name: " + t.name);
  if (!fs::is_directory(t.tasks)) throw std::runtime_error("no tasks folder at " + t.tasks.string());
  const fs::path folder = t.tasks / t.name, program_dir = programs_folder(t.tasks) / t.name;
  for (const fs::path& p : {folder, program_dir}) {
    if (fs::exists(fs::symlink_status(p))) throw std::runtime_error(p.string() + " exists; not writing over it");
  }
  const task_files files =
      t.own_format ? own_format_files(t, folder, program_dir) : format_files(t, folder, program_dir);

  std::vector<fs::path> written;
  for (const auto& [path, text] : files) {
    fs::create_directories(path.parent_path());
    proc::write_file(path, text);
    written.push_back(path);
  }
  return written;
}

}  // namespace runner
