// manifest_cmake MANIFEST OUT: what the build takes from a task's manifest,
// read by the runner's own parser (manifest.h) and written to OUT as CMake
// that add_task includes, so that no second reader of the format exists.
// The build compiles this tool for the host at configure time, before any
// target exists (CMakeLists.txt, add_task).
//
// OUT sets, for the task:
//   task_wrong_solutions  the executable of every `wrong` line, in order
//   task_needs            KIND|NAME|LINE for every executable a line names
//                         (the first line that names it): the programs,
//                         wrong solutions, generators of `test` and
//                         `stress` lines, the judge with `interact`, and
//                         the checker
// A manifest the parser refuses (one without a sample among them) ends with
// its one-line message on standard
// error and exit status 1, which stops CMake with that message.
//
// Time and memory linear in the manifest. Tested by every configure of the
// build, on every task, and by tests/task_folders_test.cpp.
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "task/manifest.h"

namespace {

// A CMake bracket argument holds any text but its own closing bracket,
// which no name in a manifest can hold: names are words without blanks.
std::string quoted(const std::string& word) { return "[==[" + word + "]==]"; }

std::string cmake_of(const runner::task_manifest& m) {
  std::string wrong, needs;
  std::set<std::string> seen;
  auto need = [&](const std::string& kind, const std::string& name, int line) {
    if (seen.insert(kind + "|" + name).second) needs += " " + quoted(kind + "|" + name + "|" + std::to_string(line));
  };
  for (const runner::program& p : m.programs) {
    if (p.must_fail) wrong += " " + quoted(p.command[0]);
    need(p.must_fail ? "wrong" : "program", p.command[0], p.line);
  }
  for (const runner::test_line& t : m.tests) {
    if (!runner::from_file(t)) need("test", t.command[0], t.line);
  }
  for (std::size_t k = 0; k < m.stress.size(); ++k) need("stress", m.stress[k][0], m.stress_lines[k]);
  if (!m.judge.empty()) {
    need("judge", m.judge[0], m.judge_line);
    need("judge", "interact", m.judge_line);
  }
  if (!m.checker.empty()) need("checker", m.checker, m.checker_line);
  return "# Written by manifest_cmake from " + m.path.string() + "; do not edit.\n"
         "set(task_wrong_solutions" + wrong + ")\n"
         "set(task_needs" + needs + ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: manifest_cmake MANIFEST OUT\n";
    return 2;
  }
  try {
    const std::string text = cmake_of(runner::read_manifest(argv[1]));
    std::ofstream out(argv[2], std::ios::binary);
    if (!(out << text) || !out.flush()) {
      std::cerr << "manifest_cmake: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
