// Judge packages; see package.h.
#include "package.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "process.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Test indexes in the order a judge runs them: samples, then the others.
std::vector<std::size_t> judge_order(const task_manifest& task) {
  std::vector<std::size_t> order;
  for (bool sample : {true, false}) {
    for (std::size_t i = 0; i < task.tests.size(); ++i) {
      if (task.tests[i].sample == sample) order.push_back(i);
    }
  }
  return order;
}

const char* folder_of(verdict v) {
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

// The "source" and "include" lines of bin/sources/<program>.txt.
struct recorded_sources {
  std::vector<fs::path> sources, includes;
};

recorded_sources read_recorded(const fs::path& bin, const std::string& program) {
  const fs::path path = bin / "sources" / (program + ".txt");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string() + ", the sources of " + program);
  recorded_sources r;
  std::string key, value;
  while (in >> key >> value) {
    if (key != "source" && key != "include") throw std::runtime_error(path.string() + ": unknown entry " + key);
    (key == "source" ? r.sources : r.includes).push_back(value);
  }
  if (r.sources.empty()) throw std::runtime_error(path.string() + " names no source");
  return r;
}

// The quoted includes of a source file, in order: the names in lines
// `#include "name"`, blanks allowed before and after the '#'.
std::vector<std::string> quoted_includes(const fs::path& file) {
  std::istringstream in(slurp(file));
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    std::size_t k = line.find_first_not_of(" \t");
    if (k == std::string::npos || line[k] != '#') continue;
    k = line.find_first_not_of(" \t", k + 1);
    if (k == std::string::npos || line.compare(k, 7, "include") != 0) continue;
    k = line.find_first_not_of(" \t", k + 7);
    if (k == std::string::npos || line[k] != '"') continue;
    const std::size_t end = line.find('"', k + 1);
    if (end != std::string::npos) names.push_back(line.substr(k + 1, end - k - 1));
  }
  return names;
}

void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  write_file(path, text);
}

void write_program(const fs::path& bin, const std::string& program, const fs::path& folder) {
  for (const fs::path& source : program_sources(bin, program)) {
    write_text(folder / source.filename(), slurp(source));
  }
}

std::string problem_yaml(const task_manifest& task, const std::string& validation,
                         const std::vector<std::string>& flags) {
  std::ostringstream y;
  y << "source: Contest problem set\n"
    << "license: unknown\n"
    << "validation: " << validation << "\n";
  if (!flags.empty()) y << "validator_flags: " << join_words(flags) << "\n";
  // A judge that derives its time limit from the slowest accepted run
  // multiplies it by 2; a time-out is expected to take twice that.
  y << "limits:\n"
    << "  memory: " << task.memory_limit_mib << "\n"
    << "  time_multiplier: 2\n"
    << "  time_safety_margin: 2\n";
  return y.str();
}

std::string seconds_text(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g\n", seconds);
  return buf;
}

std::string verbatim(const std::string& title, const std::string& text) {
  return "\\section*{" + title + "}\n\\begin{verbatim}\n" + text + "\\end{verbatim}\n";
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

std::string submission_folder(const task_manifest& task, std::size_t p) {
  if (task.programs[p].must_fail) return folder_of(*task.programs[p].must_fail);
  for (std::size_t i : judge_order(task)) {
    auto it = task.tests[i].expect.find(p);
    if (it != task.tests[i].expect.end() && it->second != verdict::OK) return folder_of(it->second);
  }
  return folder_of(verdict::OK);
}

std::vector<fs::path> program_sources(const fs::path& bin, const std::string& program) {
  const recorded_sources recorded = read_recorded(bin, program);
  std::vector<fs::path> files;
  std::map<std::string, fs::path> by_name;
  auto add = [&](const fs::path& file) {
    const fs::path canonical = fs::weakly_canonical(file);
    auto [it, added] = by_name.emplace(canonical.filename().string(), canonical);
    if (!added && it->second != canonical) {
      throw std::runtime_error(program + ": two sources named " + it->first + ": " +
                               it->second.string() + " and " + canonical.string());
    }
    if (added) files.push_back(canonical);
  };
  for (const fs::path& source : recorded.sources) add(source);
  // files grows as the closure is taken; index, not iterators.
  for (std::size_t k = 0; k < files.size(); ++k) {
    const fs::path file = files[k];
    for (const std::string& name : quoted_includes(file)) {
      std::vector<fs::path> places = {file.parent_path()};
      places.insert(places.end(), recorded.includes.begin(), recorded.includes.end());
      auto found = std::find_if(places.begin(), places.end(),
                                [&](const fs::path& dir) { return fs::is_regular_file(dir / name); });
      if (found == places.end()) {
        throw std::runtime_error(program + ": " + file.string() + " includes \"" + name +
                                 "\", which is in none of its folders");
      }
      const fs::path header = *found / name;
      add(header);
      fs::path sibling = header;
      sibling.replace_extension(".cpp");
      if (header.extension() == ".h" && fs::is_regular_file(sibling)) add(sibling);
    }
  }
  return files;
}

void write_package(const task_manifest& task, const check& c, const std::vector<test_case>& tests,
                   const fs::path& bin, const fs::path& dir) {
  const fs::path root = dir / package_name(task.name);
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

  const bool interactive = !task.judge.empty();
  const std::optional<std::string> checker = c.checker();
  std::string validation = "default";
  std::vector<std::string> flags;
  if (interactive) {
    validation = "custom interactive";
    flags.assign(task.judge.begin() + 1, task.judge.end());
    write_program(bin, task.judge[0], root / "output_validators" / task.judge[0]);
  } else if (checker) {
    validation = "custom";
    write_program(bin, *checker, root / "output_validators" / *checker);
  }
  write_text(root / "problem.yaml", problem_yaml(task, validation, flags));
  write_text(root / ".timelimit", seconds_text(task.time_limit));

  std::string text = slurp(statement);
  int samples = 0;
  for (std::size_t i : judge_order(task)) {
    const test_case& t = tests.at(i);
    const std::string input = slurp(t.input), answer = slurp(t.answer);
    const fs::path data = root / "data" / (task.tests[i].sample ? "sample" : "secret");
    write_text(data / (test_number(t) + ".in"), input);
    write_text(data / (test_number(t) + ".ans"), answer);
    if (task.tests[i].sample && !interactive) {
      ++samples;
      text += "\n" + verbatim("Sample Input " + std::to_string(samples), input) +
              verbatim("Sample Output " + std::to_string(samples), answer);
    }
  }
  write_text(root / "problem_statement" / "problem.en.tex", text);

  const std::string validator = task.name + "_validator";
  write_program(bin, validator, root / "input_validators" / validator);
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    const program& prog = task.programs[p];
    if (prog.command.size() != 1) {
      throw std::runtime_error(task.path.string() + ": " + prog.label +
                               " takes arguments, which a judge does not pass");
    }
    write_program(bin, prog.command[0], root / "submissions" / submission_folder(task, p) / prog.label);
  }
}

}  // namespace runner
