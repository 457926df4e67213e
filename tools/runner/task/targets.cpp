// What the build can make; see targets.h.
#include "task/targets.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "task/nearest.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Whether a source of `program` (bin/sources/<program>.txt) lies in a
// folder named `task`.
bool in_task_folder(const fs::path& bin, const std::string& program, const std::string& task) {
  // When the list is missing or unreadable, the first read fails and the answer is false, so the
  // program just counts as outside the folder.
  std::ifstream in(bin / "sources" / (program + ".txt"));
  std::string key, value;
  while (in >> key >> value) {
    if (key != "source") continue;
    // Whole folder names are compared and the file's own name is left out: for task `mex`,
    // tasks/mex/wrong/a.cpp matches, while lib/mex.cpp and mex_scan/a.cpp do not.
    for (const fs::path& part : fs::path(value).parent_path()) {
      if (part == task) return true;
    }
  }
  return false;
}

}  // namespace

build_targets read_targets(const fs::path& bin) {
  build_targets t;
  t.bin = bin;
  const fs::path path = bin / "targets.txt";
  if (!fs::exists(path)) {
    // With the error code, a folder that cannot be opened gives an empty set here instead of an
    // exception.
    std::error_code e;
    for (const fs::directory_entry& entry : fs::directory_iterator(bin, e)) {
      if (entry.is_regular_file()) t.all.insert(entry.path().filename().string());
    }
    t.programs = t.generators = t.tools = {t.all.begin(), t.all.end()};
    return t;
  }
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  t.listed = true;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    std::vector<std::string> kinds;
    for (std::string kind; words >> kind;) kinds.push_back(kind);
    // Only a line whose sole kind is `task` lands here. Its name stays out of `all`, so a manifest
    // that uses it as a command is still reported.
    if (kinds == std::vector<std::string>{"task"}) {
      t.task_targets.insert(name);
      continue;
    }
    // A name with no kind is kept too: it passes the check in unbuilt_names but is never suggested
    // or listed.
    t.all.insert(name);
    for (const std::string& kind : kinds) {
      if (kind == "program") t.programs.push_back(name);
      if (kind == "generator") t.generators.push_back(name);
      if (kind == "tool") t.tools.push_back(name);
    }
  }
  return t;
}

std::vector<std::string> unbuilt_names(const task_manifest& m, const build_targets& t) {
  std::vector<std::string> faults;
  std::set<std::string> told;
  const std::string none = t.listed ? "no target builds it" : "no file of " + t.bin.string() + " has that name";
  auto need = [&](const std::string& name, int line, const std::vector<std::string>& kind,
                  const std::vector<std::string>& listed, const std::string& nouns) {
    // Any executable passes, whatever its kind. `told` lets a missing name through once, so a
    // generator used by five tests gives one fault, at the first.
    if (t.all.count(name) != 0 || !told.insert(name).second) return;
    const std::optional<std::string> near = nearest_name(name, kind);
    faults.push_back(m.path.string() + ":" + std::to_string(line) + ": " + name + ": " + none +
                     (near ? "; did you mean " + *near + "?" : "") +
                     (listed.empty() ? "" : " (the " + nouns + " are " + name_list(listed) + ")"));
  };
  std::vector<std::string> own;
  for (const std::string& name : t.programs) {
    if (in_task_folder(t.bin, name, m.name)) own.push_back(name);
  }
  const std::string programs = own.empty() ? "programs" : "programs in " + m.name + " folders";
  // This must follow the choice of `programs` above, which depends on `own` still being empty.
  if (own.empty()) own = t.programs;
  for (const program& p : m.programs) {
    // The suggestion is drawn from every program, even when the list shown is only the task's own.
    need(p.command[0], p.line, t.programs, own, programs);
  }
  for (const test_line& test : m.tests) {
    if (from_file(test)) continue;
    need(test.command[0], test.line, t.generators, t.generators, "generators");
  }
  for (std::size_t k = 0; k < m.stress.size(); ++k) {
    // `stress_lines` runs parallel to `stress`, so it needs an entry for each k.
    need(m.stress[k][0], m.stress_lines[k], t.generators, t.generators, "generators");
  }
  if (!m.judge.empty()) need(m.judge[0], m.judge_line, t.tools, t.tools, "task tools");
  return faults;
}

}  // namespace runner
