// runner: verifies the whole problem set with one command.
//
//   runner [TASK...] [--tasks DIR] [--bin DIR] [--report DIR] [--jobs N]
//          [--time-limit S] [--memory-limit MIB] [--check-deterministic]
//          [--export DIR]
//   runner --stress TASK [PROGRAM...] [--seconds S] [--tasks DIR] [--bin DIR] [--report DIR]
//
// For every task (each DIR/<task>/task.txt manifest, or only the TASKs
// named) it generates the tests, runs every program on them, checks every
// answer with the task's check (check.h) and prints one verdict table; the
// flags override the manifests' limits. Exit status 0 when every run got the
// verdict its manifest expects (expectations.h), 1 when one did not (each
// such run is listed with the command that regenerates its test), 2 on a
// usage error or when a test cannot be made.
//   --check-deterministic  generates every test twice; any difference fails
//   --export DIR           writes the tests and answers as DIR/<task>/01,
//                          01.a, 02, 02.a, ... (as judges load them)
//   --report DIR           where summary.md and the growth charts go
//                          (default: report/ beside the bin folder)
//   --stress TASK          random small tests (the manifest's stress lines)
//                          until a run fails or --seconds (default 10) pass;
//                          then the smallest failing input found and the
//                          command that reproduces it (stress.h). Only the
//                          accepted programs' failures count, or only the
//                          named PROGRAMs'
// Defaults: tasks from ./tasks, programs from the runner's own folder, jobs
// = the number of cores.
//
// Tested by tests/runner_test.cpp.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "check.h"
#include "expectations.h"
#include "manifest.h"
#include "process.h"
#include "report.h"
#include "stress.h"
#include "test_formats.h"
#include "verify.h"

namespace fs = std::filesystem;
using namespace runner;

namespace {

struct options {
  std::vector<std::string> only;
  fs::path tasks = "tasks", bin, report;
  settings s;
  std::optional<double> time_limit;
  std::optional<long> memory_limit;
  std::optional<fs::path> export_dir;
  std::optional<std::string> stress;
  double seconds = 10;
};

[[noreturn]] void usage(const std::string& message) {
  std::cerr << "runner: " << message
            << "\nusage: runner [TASK...] [--tasks DIR] [--bin DIR] [--report DIR] [--jobs N]"
               " [--time-limit S] [--memory-limit MIB] [--check-deterministic] [--export DIR]"
               "\n       runner --stress TASK [PROGRAM...] [--seconds S] [--tasks DIR] [--bin DIR]\n";
  std::exit(2);
}

double positive_number(const std::string& flag, const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v) || !(v > 0)) {
    usage(flag + " needs a positive number");
  }
  return v;
}

options parse_options(int argc, char** argv) {
  options o;
  o.s.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--tasks") {
      o.tasks = value();
    } else if (arg == "--bin") {
      o.bin = value();
    } else if (arg == "--report") {
      o.report = value();
    } else if (arg == "--jobs") {
      o.s.jobs = static_cast<int>(positive_number(arg, value()));
    } else if (arg == "--time-limit") {
      o.time_limit = positive_number(arg, value());
    } else if (arg == "--memory-limit") {
      o.memory_limit = static_cast<long>(std::ceil(positive_number(arg, value())));
    } else if (arg == "--check-deterministic") {
      o.s.check_deterministic = true;
    } else if (arg == "--export") {
      o.export_dir = value();
    } else if (arg == "--stress") {
      o.stress = value();
    } else if (arg == "--seconds") {
      o.seconds = positive_number(arg, value());
    } else if (arg.rfind("--", 0) == 0) {
      usage("unknown option " + arg);
    } else {
      o.only.push_back(arg);
    }
  }
  if (o.bin.empty()) o.bin = fs::proximate(fs::read_symlink("/proc/self/exe").parent_path());
  if (o.report.empty()) o.report = o.bin.parent_path() / "report";
  o.s.bin = o.bin;
  return o;
}

// A task as the runner works with it: its manifest and its check, made once.
struct task {
  task_manifest manifest;
  std::unique_ptr<check> c;
};

std::vector<task> load_tasks(const options& o) {
  if (!fs::is_directory(o.tasks)) throw std::runtime_error("no task folder " + o.tasks.string());
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(o.tasks)) {
    if (fs::exists(entry.path() / "task.txt")) paths.push_back(entry.path() / "task.txt");
  }
  std::sort(paths.begin(), paths.end());
  const std::vector<std::string> wanted = o.stress ? std::vector<std::string>{*o.stress} : o.only;
  std::vector<task> tasks;
  for (const fs::path& p : paths) {
    const std::string name = p.parent_path().filename().string();
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    task t{read_manifest(p), nullptr};
    if (!known_format(t.manifest.format)) {
      throw std::runtime_error(p.string() + ": unknown format " + t.manifest.format);
    }
    if (o.time_limit) t.manifest.time_limit = *o.time_limit;
    if (o.memory_limit) t.manifest.memory_limit_mib = *o.memory_limit;
    t.c = make_check(t.manifest, o.bin);
    tasks.push_back(std::move(t));
  }
  for (const std::string& w : wanted) {
    bool found = false;
    for (const task& t : tasks) found = found || t.manifest.name == w;
    if (!found) throw std::runtime_error("no manifest " + (o.tasks / w / "task.txt").string());
  }
  if (tasks.empty()) throw std::runtime_error("no manifests in " + o.tasks.string());
  return tasks;
}

// One line on the terminal, rewritten as the runs go; nothing when standard
// error is not a terminal.
struct progress_line {
  bool shown = isatty(2) != 0;
  void operator()(const std::string& text) const {
    if (shown) std::cerr << "\r\033[K" << text << std::flush;
  }
  void clear() const {
    if (shown) std::cerr << "\r\033[K" << std::flush;
  }
};

// DIR/<task>/01, 01.a, 02, 02.a, ...: each test and its reference answer.
void export_task(const task_manifest& m, const task_outcome& outcome, const fs::path& dir) {
  const fs::path to = dir / m.name;
  fs::create_directories(to);
  for (const test_case& t : outcome.tests) {
    const std::string number = t.name.substr(t.name.find('/') + 1);
    fs::copy_file(t.input, to / number, fs::copy_options::overwrite_existing);
    fs::copy_file(t.answer, to / (number + ".a"), fs::copy_options::overwrite_existing);
  }
}

int verify_all(const options& o, const std::vector<task>& tasks) {
  temp_dir work("runner");
  progress_line progress;
  std::vector<program_row> rows;
  std::vector<std::string> failures;
  for (const task& t : tasks) {
    const task_manifest& m = t.manifest;
    const task_outcome outcome = verify_task(m, *t.c, work.path, o.s, [&](const std::string& state) {
      progress(m.name + ": " + state);
    });
    progress.clear();
    const std::vector<std::string> broken = broken_expectations(m, outcome);
    if (!progress.shown) {
      std::cerr << m.name << ": " << outcome.tests.size() << " tests, " << broken.size()
                << " unexpected verdicts\n";
    }
    failures.insert(failures.end(), broken.begin(), broken.end());
    const std::vector<program_row> task_rows = summarise(m, outcome);
    rows.insert(rows.end(), task_rows.begin(), task_rows.end());
    if (o.export_dir) export_task(m, outcome, *o.export_dir);
    fs::remove_all(work.path / m.name);
  }
  print_table(std::cout, rows);
  for (const std::string& f : failures) std::cout << "\n" << f << "\n";
  write_report(o.report, rows, failures);
  std::cout << "\n"
            << (failures.empty() ? "every run got its expected verdict"
                                 : std::to_string(failures.size()) + " unexpected verdicts")
            << "; report in " << o.report.string() << "\n";
  return failures.empty() ? 0 : 1;
}

int stress_task(const options& o, const task& t) {
  const task_manifest& m = t.manifest;
  stress_options so;
  so.seconds = o.seconds;
  so.report = o.report;
  for (const program& p : m.programs) so.counted.push_back(o.only.empty() && !p.must_fail);
  for (const std::string& name : o.only) {
    bool found = false;
    for (std::size_t p = 0; p < m.programs.size(); ++p) {
      if (m.programs[p].label == name) so.counted[p] = found = true;
    }
    if (!found) throw std::runtime_error(name + " is not a program of " + m.name);
  }
  return stress(m, *t.c, o.s, so, std::cout, progress_line{});
}

}  // namespace

int main(int argc, char** argv) {
  const options o = parse_options(argc, argv);
  try {
    // While the runner is small: every child's peak memory starts from the
    // spawner's size (process.h).
    start_spawner();
    const std::vector<task> tasks = load_tasks(o);
    return o.stress ? stress_task(o, tasks[0]) : verify_all(o, tasks);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "runner: " << e.what() << "\n";
    return 2;
  }
}
