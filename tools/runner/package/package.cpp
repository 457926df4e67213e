// Judge packages; see package.h.
#include "package/package.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "verify/cache.h"
#include "verify/invalid_inputs.h"
#include "task/joined_source.h"
#include "process.h"
#include "package/statement.h"
#include "task/bounds_table.h"
#include "verify/time_window.h"
#include "package/zip.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  proc::write_file(path, text);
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
    if (ch == '"' || ch == '\\') q += '\\';
    q += ch;
  }
  return q + "\"";
}

// A YAML flow sequence of quoted strings: [AC, WA] is written ["AC", "WA"].
std::string quoted_list(const std::vector<std::string>& items) {
  std::string list = "[";
  for (std::size_t k = 0; k < items.size(); ++k) list += (k ? ", " : "") + quoted(items[k]);
  return list + "]";
}

// What differs between the two layouts of one package: where things go and
// what problem.yaml says. Everything else is written once, for both.
struct layout {
  package_format format;
  std::string statement_dir;

  fs::path output_validator(const std::string& program) const {
    if (format == package_format::legacy) return fs::path("output_validators") / program / (program + ".cpp");
    return fs::path("output_validator") / (program + ".cpp");
  }
};

layout layout_of(package_format f) {
  return {f, f == package_format::legacy ? "problem_statement" : "statement"};
}

std::string problem_yaml(const task_manifest& task, const std::string& name, const std::string& validation,
                         const std::vector<std::string>& flags, const package_options& o, package_format f) {
  std::ostringstream y;
  if (f == package_format::current) {
    y << "problem_format_version: \"2025-09\"\n"
      << "type: " << (validation == "custom interactive" ? "interactive" : "pass-fail") << "\n";
  }
  y << "name: " << quoted(name) << "\n";
  if (f == package_format::current) y << "uuid: " << package_uuid(task.name) << "\n";
  y << "source: Contest problem set\n"
    << "license: " << o.license << "\n";
  if (!o.rights_owner.empty()) y << "rights_owner: " << quoted(o.rights_owner) << "\n";
  if (f == package_format::legacy) {
    y << "validation: " << validation << "\n";
    if (!flags.empty()) y << "validator_flags: " << join_words(flags) << "\n";
  }
  // The limit reaches a judge as the manifest states it; a legacy judge
  // that derives its own gets the factors that make it derive the same
  // from the recorded figures (time_window.h).
  y << "limits:\n";
  if (f == package_format::current) {
    y << "  time_limit: " << number_text(task.time_limit) << "\n";
    if (task.time_resolution > 0) y << "  time_resolution: " << number_text(task.time_resolution) << "\n";
  }
  y << "  memory: " << task.memory_limit_mib << "\n"
    << "  output: " << task.output_limit_mib << "\n";
  if (f == package_format::legacy) {
    const time_window w = window_of(task);
    y << "  time_multiplier: " << number_text(w.time_multiplier) << "\n"
      << "  time_safety_margin: " << number_text(w.time_safety_margin) << "\n";
  } else {
    y << "  time_multipliers:\n"
      << "    ac_to_time_limit: " << number_text(task.ac_to_time_limit) << "\n"
      << "    time_limit_to_tle: " << number_text(task.time_limit_to_tle) << "\n";
  }
  return y.str();
}

// submissions/submissions.yaml: the rules of the submissions whose manifest
// says more than their folder's default rule, and what takes the time-outs
// that the wall clock stops (untimed) out of the limit's inference; empty
// when nothing needs saying. A rule counts for the inference unless its own
// entry says otherwise, and a folder's default rule is its bare name's: an
// untimed program is opted out in both, and the timed time-outs of its
// folder that only its default rule brought in are brought back.
std::string submissions_yaml(const task_manifest& task) {
  std::ostringstream y;
  std::set<std::string> opted_out;  // folders whose default rule is left out
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const auto untimed = task.untimed.find(task.programs[p].label);
    if (untimed == task.untimed.end()) continue;
    const std::string folder = submission_folder(task, p, package_format::current);
    y << "# Not for the time limit, " << task.programs[p].label << ": " << untimed->second << "\n";
    if (opted_out.insert(folder).second) y << quoted(folder) << ":\n  use_for_time_limit: false\n";
  }
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const std::string folder = submission_folder(task, p, package_format::current);
    const submission_rule rule = rule_of(task, p);
    const bool untimed = task.untimed.count(task.programs[p].label) != 0;
    const bool own_rule = rule != default_rule(folder);
    const bool brought_back = !untimed && !own_rule && opted_out.count(folder) != 0 && times_out_on_cpu(task, p);
    if (!own_rule && !brought_back) continue;
    y << quoted(folder + "/" + task.programs[p].label + ".cpp") << ":\n";
    if (own_rule) {
      y << "  permitted: " << quoted_list(rule.permitted) << "\n"
        << "  required: " << quoted_list(rule.required) << "\n";
    }
    if (own_rule && untimed) y << "  use_for_time_limit: false\n";
    if (brought_back) y << "  use_for_time_limit: upper\n";
  }
  return y.str();
}

}  // namespace

std::string package_name(const std::string& task) {
  std::string name;
  for (char ch : task) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  return name;
}

std::string format_name(package_format f) {
  return f == package_format::legacy ? "legacy" : "2025-09";
}

std::optional<package_format> format_named(const std::string& name) {
  for (package_format f : {package_format::legacy, package_format::current}) {
    if (format_name(f) == name) return f;
  }
  return std::nullopt;
}

std::string package_uuid(const std::string& task) {
  // Version 8 (custom): the name hashed, with the version and variant bits set.
  std::string h = content_hash("problem package uuid\n" + task);
  h[12] = '8';
  h[16] = "89ab"[std::stoi(h.substr(16, 1), nullptr, 16) & 3];
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20, 12);
}

const std::vector<std::string>& licenses() {
  static const std::vector<std::string> known = {"unknown", "public domain", "cc0", "cc by",
                                                 "cc by-sa", "educational", "permission"};
  return known;
}

std::string problem_name(const task_manifest& task) {
  return statement_name(task.path.parent_path() / "statement.tex");
}

rendered_statement write_package(const task_manifest& task, const check& c, const std::vector<test_case>& tests,
                                 const fs::path& bin, const fs::path& dir, const package_options& o,
                                 package_format f) {
  const layout l = layout_of(f);
  const fs::path root = dir / package_name(task.name);
  // Judges hold submissions to the limit; a package states it only once the
  // recorded window supports it.
  if (!task.no_window_reason.empty()) {
    throw std::runtime_error(task.name + ": no time-limit window is recorded (" + task.no_window_reason +
                             "), and a package's limit needs one");
  }
  if (const std::vector<std::string> faults = window_failures(task, window_of(task), tests); !faults.empty()) {
    throw std::runtime_error(faults.front());
  }
  if (fs::exists(root)) {
    if (!fs::exists(root / "problem.yaml") && !fs::is_empty(root)) {
      throw std::runtime_error(root.string() + " exists and is not a package; not replacing it");
    }
    fs::remove_all(root);
  }
  const fs::path statement = task.path.parent_path() / "statement.tex";
  if (!fs::is_regular_file(statement)) {
    throw std::runtime_error("no statement " + statement.string());
  }

  const bool interactive = c.interactive();
  const std::optional<std::string> checker = c.checker();
  std::string validation = "default";
  const std::vector<std::string> flags = c.output_validator_args();
  if (interactive) {
    validation = "custom interactive";
    write_program(bin, task.judge[0], root / l.output_validator(task.judge[0]));
  } else if (checker) {
    validation = "custom";
    write_program(bin, *checker, root / l.output_validator(*checker));
  }
  write_text(root / "problem.yaml", problem_yaml(task, problem_name(task), validation, flags, o, f));
  if (f == package_format::legacy) write_text(root / ".timelimit", number_text(task.time_limit) + "\n");
  if (f == package_format::current && !flags.empty()) {
    for (const char* group : {"sample", "secret"}) {
      write_text(root / "data" / group / "test_group.yaml", "output_validator_args: " + quoted_list(flags) + "\n");
    }
  }

  std::vector<sample> samples;
  std::vector<dialogue> dialogues;
  for (std::size_t i : judge_order(task)) {
    const test_case& t = tests.at(i);
    const std::string input = proc::slurp(t.input), answer = proc::slurp(t.answer);
    // A judge refuses an answer that is not well under its output limit.
    if (2 * answer.size() >= static_cast<std::size_t>(task.output_limit_mib) << 20) {
      throw std::runtime_error(t.name + ": the answer's " + std::to_string(answer.size()) +
                               " bytes are not under half the output limit of " +
                               std::to_string(task.output_limit_mib) + " MiB");
    }
    const fs::path data = root / "data" / (task.tests[i].sample ? "sample" : "secret");
    write_text(data / (test_number(t) + ".in"), input);
    // A judge of a dialogue reads no answer: an interactive test's .ans is
    // there because the layout wants one, and empty.
    write_text(data / (test_number(t) + ".ans"), interactive ? "" : answer);
    if (task.tests[i].sample && !interactive) samples.push_back({input, answer});
    if (task.tests[i].sample && interactive) {
      // An interactive sample's dialogue is written by hand in the task's
      // folder; the judges show it in place of the .in and .ans.
      const fs::path file = task.path.parent_path() / ("sample" + std::to_string(dialogues.size() + 1) +
                                                       ".interaction");
      if (!fs::is_regular_file(file)) {
        throw std::runtime_error("no " + file.string() + ", the dialogue of sample " + test_number(t));
      }
      const std::string text = proc::slurp(file);
      dialogues.push_back(read_interaction(text, file.string()));
      write_text(data / (test_number(t) + ".interaction"), text);
      // The current format wants the files to download beside a dialogue.
      if (f == package_format::current) {
        write_text(data / (test_number(t) + ".in.download"), input);
        write_text(data / (test_number(t) + ".ans.download"), answer);
      }
    }
  }
  const rendered_statement pages = write_statement(statement, samples, dialogues, root / l.statement_dir,
                                                   task_lists(tests).quantities);
  if (f == package_format::current) {
    // Its statement folder takes TeX, Markdown and PDF only.
    fs::remove(root / l.statement_dir / "problem.html");
    fs::rename(root / l.statement_dir / "problem.pdf", root / l.statement_dir / "problem.en.pdf");
    for (const invalid_input& bad : invalid_inputs(task)) {
      write_text(root / "data" / "invalid_input" / bad.name, bad.text);
    }
  }

  const std::string validator = task.name + "_validator";
  write_program(bin, validator, root / "input_validators" / validator / (validator + ".cpp"));
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const program& prog = task.programs[p];
    if (prog.command.size() != 1) {
      throw std::runtime_error(task.path.string() + ": " + prog.label +
                               " takes arguments, which a judge does not pass");
    }
    write_program(bin, prog.command[0],
                  root / "submissions" / submission_folder(task, p, f) / (prog.label + ".cpp"));
  }
  if (f == package_format::current) {
    const std::string rules = submissions_yaml(task);
    if (!rules.empty()) write_text(root / "submissions" / "submissions.yaml", rules);
  }
  write_zip(root, dir / (package_name(task.name) + ".zip"));
  return pages;
}

void write_contest(const std::vector<contest_task>& tasks, const fs::path& dir) {
  // Six colours that tell balloons apart, by name and by RGB.
  static const std::pair<const char*, const char*> colours[] = {
      {"red", "#e6194b"}, {"green", "#3cb44b"}, {"yellow", "#ffe119"},
      {"blue", "#4363d8"}, {"orange", "#f58231"}, {"purple", "#911eb4"}};
  constexpr std::size_t n_colours = sizeof colours / sizeof colours[0];
  if (tasks.size() > 26) throw std::runtime_error("more tasks than letters for their labels");
  const std::string contest = "Contest problem set";
  std::ostringstream problems;
  std::vector<booklet_problem> booklet;
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const task_manifest& task = *tasks[k].task;
    const std::string label(1, static_cast<char>('A' + k));
    const std::string name = problem_name(task);
    problems << "- id: " << package_name(task.name) << "\n"
             << "  label: " << label << "\n"
             << "  letter: " << label << "\n"
             << "  short-name: " << package_name(task.name) << "\n"
             << "  name: " << quoted(name) << "\n"
             << "  color: " << colours[k % n_colours].first << "\n"
             << "  rgb: \"" << colours[k % n_colours].second << "\"\n";
    booklet.push_back({label, name, number_text(task.time_limit) + " s",
                       std::to_string(task.memory_limit_mib) + " MiB", tasks[k].statement});
  }
  write_text(dir / "problems.yaml", problems.str());
  // A start that a setter replaces with the contest's own: the file must
  // hold one, and a clock reading would make two exports differ.
  write_text(dir / "contest.yaml",
             "id: problemset\n"
             "short-name: problemset\n"
             "name: " + contest + "\n"
             "start-time: 2030-01-01T10:00:00+00:00\n"
             "duration: 5:00:00\n"
             "scoreboard-freeze-length: 1:00:00\n"
             "penalty-time: 20\n");
  write_booklet(contest, booklet, dir / "contest.pdf");
}

}  // namespace runner
