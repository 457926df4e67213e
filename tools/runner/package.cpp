// Judge packages; see package.h.
#include "package.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "joined_source.h"
#include "process.h"
#include "statement.h"
#include "test_formats.h"
#include "zip.h"

namespace fs = std::filesystem;

namespace runner {

// Exports tasks as judge packages, one folder and one zip per task, and writes the two YAML files
// that describe a contest of them. write_package first clears the destination, then writes the
// output validator, problem.yaml, the tests, the statement, the input validator and the
// submissions, and zips the finished folder last. The test loop also collects the samples or
// dialogues that the statement needs, so the statement comes after it. judge_order puts sample
// tests before the others, keeping manifest order within each group, and both the test loop and
// submission_folder follow it.
std::vector<std::size_t> judge_order(const task_manifest& task) {
  std::vector<std::size_t> order;
  for (bool sample : {true, false}) {
    for (std::size_t i = 0; i < task.tests.size(); ++i) {
      if (task.tests[i].sample == sample) order.push_back(i);
    }
  }
  return order;
}

// Several verdicts share a folder: PE goes with WA, ML and OLE with RE, and a skipped test counts
// as a time-out. The switch has no default, so a compiler that warns about unhandled enumerators
// can point out a verdict added later.
std::string folder_of(verdict v) {
  switch (v) {
    case verdict::OK: return "accepted";
    case verdict::WA:
    case verdict::PE: return "wrong_answer";
    case verdict::TL:
    case verdict::skip: return "time_limit_exceeded";
    case verdict::ML:
    case verdict::OLE:
    case verdict::RE: return "run_time_error";
    case verdict::FAIL: break;
  }
  throw std::logic_error("no submission folder for a failed check");
}

namespace {

// Creates missing parent folders first, so callers can name a path at any depth under the package
// root.
void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  write_file(path, text);
}

// `program`'s sources joined into the one file `path` (joined_source.h).
void write_program(const fs::path& bin, const std::string& program, const fs::path& path) {
  write_text(path, join_sources(bin, program).text);
}

// A YAML scalar in double quotes, so that no text a setter gives (a colon,
// a leading '-', a '#') can change the document's structure.
std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char ch : text) {
    // Unescaped, a quote would end the scalar and a backslash would start an escape: a"b becomes
    // "a\"b".
    if (ch == '"' || ch == '\\') q += '\\';
    q += ch;
  }
  return q + "\"";
}

// Only the name and the rights owner are quoted. The license, validation and flags go in as they
// stand, so they must already be valid as plain YAML text. An empty rights owner or flag list
// drops its key instead of leaving a blank value.
std::string problem_yaml(const task_manifest& task, const std::string& name, const std::string& validation,
                         const std::vector<std::string>& flags, const package_options& o) {
  std::ostringstream y;
  y << "name: " << quoted(name) << "\n"
    << "source: Contest problem set\n"
    << "license: " << o.license << "\n";
  if (!o.rights_owner.empty()) y << "rights_owner: " << quoted(o.rights_owner) << "\n";
  y << "validation: " << validation << "\n";
  if (!flags.empty()) y << "validator_flags: " << join_words(flags) << "\n";
  y << "limits:\n"
    << "  memory: " << task.memory_limit_mib << "\n"
    << "  output: " << task.output_limit_mib << "\n"
    << "  time_multiplier: " << number_text(task.time_multiplier) << "\n"
    << "  time_safety_margin: " << number_text(task.time_safety_margin) << "\n";
  return y.str();
}

}  // namespace

std::string package_name(const std::string& task) {
  std::string name;
  for (char ch : task) {
    // The cast matters because std::isalnum and std::tolower are undefined for negative values,
    // which a plain char can hold for bytes above 127.
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  return name;
}

// must_fail decides alone when it is set. Otherwise the first test in judge order with an
// expectation other than OK does, and a test without an entry for `p` counts as OK. If test 0 is
// secret and expects TL while test 1 is a sample and expects WA, the result is wrong_answer,
// because the sample comes first.
std::string submission_folder(const task_manifest& task, std::size_t p) {
  if (task.programs[p].must_fail) return folder_of(*task.programs[p].must_fail);
  for (std::size_t i : judge_order(task)) {
    auto it = task.tests[i].expect.find(p);
    if (it != task.tests[i].expect.end() && it->second != verdict::OK) return folder_of(it->second);
  }
  return folder_of(verdict::OK);
}

const std::vector<std::string>& licenses() {
  static const std::vector<std::string> known = {"unknown", "public domain", "cc0", "cc by",
                                                 "cc by-sa", "educational", "permission"};
  return known;
}

std::string problem_name(const task_manifest& task) {
  return statement_name(task.path.parent_path() / "statement.tex");
}

void write_package(const task_manifest& task, const check& c, const std::vector<test_case>& tests,
                   const fs::path& bin, const fs::path& dir, const package_options& o) {
  const fs::path root = dir / package_name(task.name);
  if (fs::exists(root)) {
    // Only an empty folder or one holding problem.yaml may be replaced, so a folder of unrelated
    // files is never deleted.
    if (!fs::exists(root / "problem.yaml") && !fs::is_empty(root)) {
      throw std::runtime_error(root.string() + " exists and is not a package; not replacing it");
    }
    // Removing the whole tree keeps files of an earlier export, such as a dropped test, out of the
    // new zip.
    fs::remove_all(root);
  }
  const fs::path statement = task.path.parent_path() / "statement.tex";
  if (!fs::is_regular_file(statement)) {
    throw std::runtime_error("no statement " + statement.string());
  }

  const bool interactive = !task.judge.empty();
  const std::optional<std::string> checker = c.checker();
  std::string validation = "default";
  std::vector<std::string> flags;
  // The first word of task.judge names the program and the rest become its flags: {"j", "5"} gives
  // the flags {"5"}. An interactive judge takes precedence over a checker; with neither,
  // validation stays "default" and no output validator is written.
  if (interactive) {
    validation = "custom interactive";
    flags.assign(task.judge.begin() + 1, task.judge.end());
    write_program(bin, task.judge[0], root / "output_validators" / task.judge[0] / (task.judge[0] + ".cpp"));
  } else if (checker) {
    validation = "custom";
    write_program(bin, *checker, root / "output_validators" / *checker / (*checker + ".cpp"));
  }
  write_text(root / "problem.yaml", problem_yaml(task, problem_name(task), validation, flags, o));
  write_text(root / ".timelimit", number_text(task.time_limit) + "\n");

  std::vector<sample> samples;
  std::vector<dialogue> dialogues;
  for (std::size_t i : judge_order(task)) {
    // `tests` runs parallel to task.tests, so one index serves both; at() throws if `tests` is
    // shorter.
    const test_case& t = tests.at(i);
    const std::string input = slurp(t.input), answer = slurp(t.answer);
    // A judge refuses an answer that is not well under its output limit.
    if (2 * answer.size() >= static_cast<std::size_t>(task.output_limit_mib) << 20) {
      throw std::runtime_error(t.name + ": the answer's " + std::to_string(answer.size()) +
                               " bytes are not under half the output limit of " +
                               std::to_string(task.output_limit_mib) + " MiB");
    }
    const fs::path data = root / "data" / (task.tests[i].sample ? "sample" : "secret");
    write_text(data / (test_number(t) + ".in"), input);
    write_text(data / (test_number(t) + ".ans"), answer);
    if (task.tests[i].sample && !interactive) samples.push_back({input, answer});
    if (task.tests[i].sample && interactive) {
      // An interactive sample's dialogue is written by hand in the task's
      // folder; the judges show it in place of the .in and .ans.
      const fs::path file = task.path.parent_path() / ("sample" + std::to_string(dialogues.size() + 1) +
                                                       ".interaction");
      if (!fs::is_regular_file(file)) {
        throw std::runtime_error("no " + file.string() + ", the dialogue of sample " + test_number(t));
      }
      const std::string text = slurp(file);
      // Each push advances the number in the next file name, so the third sample reads
      // sample3.interaction whatever its test number is.
      dialogues.push_back(read_interaction(text, file.string()));
      write_text(data / (test_number(t) + ".interaction"), text);
    }
  }
  write_statement(statement, samples, dialogues, root / "problem_statement",
                  c.bounds(format_quantities(task.format)));

  // The validator keeps the task name's underscores, unlike the package folder: region_split gives
  // region_split_validator inside regionsplit.
  const std::string validator = task.name + "_validator";
  write_program(bin, validator, root / "input_validators" / validator / (validator + ".cpp"));
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const program& prog = task.programs[p];
    // The command must be the program's name alone, since the package carries only source and any
    // arguments would be lost.
    if (prog.command.size() != 1) {
      throw std::runtime_error(task.path.string() + ": " + prog.label +
                               " takes arguments, which a judge does not pass");
    }
    // The command selects the source to join, while the label names the file.
    write_program(bin, prog.command[0],
                  root / "submissions" / submission_folder(task, p) / (prog.label + ".cpp"));
  }
  // The zip lies beside the package folder, not in it, so it cannot include itself.
  write_zip(root, dir / (package_name(task.name) + ".zip"));
}

void write_contest(const std::vector<const task_manifest*>& tasks, const fs::path& dir) {
  // Six colours that tell balloons apart, by name and by RGB.
  static const std::pair<const char*, const char*> colours[] = {
      {"red", "#e6194b"}, {"green", "#3cb44b"}, {"yellow", "#ffe119"},
      {"blue", "#4363d8"}, {"orange", "#f58231"}, {"purple", "#911eb4"}};
  constexpr std::size_t n_colours = sizeof colours / sizeof colours[0];
  // Labels are single letters from 'A', so index 25 gives 'Z', the last one available.
  if (tasks.size() > 26) throw std::runtime_error("more tasks than letters for their labels");
  std::ostringstream problems;
  // Colours repeat after six tasks: the seventh, k = 6, is red like the first.
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const std::string label(1, static_cast<char>('A' + k));
    problems << "- id: " << package_name(tasks[k]->name) << "\n"
             << "  label: " << label << "\n"
             << "  letter: " << label << "\n"
             << "  short-name: " << package_name(tasks[k]->name) << "\n"
             << "  name: " << quoted(problem_name(*tasks[k])) << "\n"
             << "  color: " << colours[k % n_colours].first << "\n"
             << "  rgb: \"" << colours[k % n_colours].second << "\"\n";
  }
  write_text(dir / "problems.yaml", problems.str());
  // A start that a setter replaces with the contest's own: the file must
  // hold one, and a clock reading would make two exports differ.
  write_text(dir / "contest.yaml",
             "id: problemset\n"
             "short-name: problemset\n"
             "name: Contest problem set\n"
             "start-time: 2030-01-01T10:00:00+00:00\n"
             "duration: 5:00:00\n"
             "scoreboard-freeze-length: 1:00:00\n"
             "penalty-time: 20\n");
}

}  // namespace runner
