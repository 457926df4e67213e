// runner: verifies the whole problem set with one command.
//
//   runner [TASK...] [--tasks DIR] [--bin DIR] [--report DIR] [--jobs N]
//          [--time-limit S] [--memory-limit MIB] [--check-deterministic]
//          [--export DIR]
//   runner --stress TASK [PROGRAM...] [--seconds S] [--tasks DIR] [--bin DIR] [--report DIR]
//
// For every task (each DIR/<task>/task.txt manifest, or only the TASKs named) it
// generates the tests, runs every program on them, checks every answer and
// prints one verdict table; the flags override the manifests' limits. Exit
// status 0 when every run got the verdict its manifest expects, 1 when one
// did not (each such run is listed with the command that regenerates its
// test), 2 on a usage error or when a test cannot be made.
//   --check-deterministic  generates every test twice; any difference fails
//   --export DIR           writes the tests and answers as DIR/<task>/01,
//                          01.a, 02, 02.a, ... (as judges load them)
//   --report DIR           where summary.md and the growth charts go
//                          (default: report/ beside the bin folder)
//   --stress TASK          random small tests (the manifest's stress lines)
//                          until a run fails or --seconds (default 10) pass;
//                          then the smallest failing input found and the
//                          command that reproduces it. Named PROGRAMs: only
//                          their failures count (all programs still run, so
//                          the first one listed still gives agree's answer)
// Defaults: tasks from ./tasks, programs from the runner's own folder, jobs
// = the number of cores.
//
// Tested by tests/runner_test.cpp.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "checks.h"
#include "manifest.h"
#include "process.h"
#include "report.h"
#include "test_formats.h"
#include "verify.h"

namespace fs = std::filesystem;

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

  return o;
}

std::vector<task_manifest> load_tasks(const options& o) {
  std::vector<fs::path> paths;
  if (!fs::is_directory(o.tasks)) throw std::runtime_error("no task folder " + o.tasks.string());
  for (const auto& entry : fs::directory_iterator(o.tasks)) {
    if (fs::exists(entry.path() / "task.txt")) paths.push_back(entry.path() / "task.txt");
  }
  std::sort(paths.begin(), paths.end());
  const std::vector<std::string> wanted =
      o.stress ? std::vector<std::string>{*o.stress} : o.only;
  std::vector<task_manifest> tasks;
  for (const fs::path& p : paths) {
    if (!wanted.empty() &&
        std::find(wanted.begin(), wanted.end(), p.parent_path().filename()) == wanted.end()) {
      continue;
    }
    task_manifest m = read_manifest(p);
    if (!known_format(m.format)) throw std::runtime_error(p.string() + ": unknown format " + m.format);
    if (!known_check(m.check)) throw std::runtime_error(p.string() + ": unknown check " + m.check);
    if (o.time_limit) m.time_limit = *o.time_limit;
    if (o.memory_limit) m.memory_limit_mib = *o.memory_limit;
    tasks.push_back(m);
  }
  for (const std::string& w : wanted) {
    bool found = false;
    for (const task_manifest& m : tasks) found = found || m.name == w;
    if (!found) throw std::runtime_error("no manifest " + (o.tasks / w / "task.txt").string());
  }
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

void export_task(const task_manifest& task, const task_outcome& outcome, const fs::path& dir,
                 std::vector<std::string>& failures) {
  const fs::path to = dir / task.name;
  fs::create_directories(to);
  for (std::size_t i = 0; i < outcome.tests.size(); ++i) {
    const test_case& t = outcome.tests[i];
    const std::string number = t.name.substr(t.name.find('/') + 1);
    fs::copy_file(t.input, to / number, fs::copy_options::overwrite_existing);
    if (fs::exists(t.answer)) {
      fs::copy_file(t.answer, to / (number + ".a"), fs::copy_options::overwrite_existing);
    } else {
      failures.push_back(t.name + ": no answer to export, the reference program did not pass");
    }
  }
}

int verify_all(const options& o, const std::vector<task_manifest>& tasks) {
  temp_dir work("runner");
  progress_line progress;
  std::vector<program_row> rows;
  std::vector<std::string> failures;
  for (const task_manifest& task : tasks) {
    const task_outcome outcome =
        verify_task(task, work.path, o.s, [&](const std::string& state) {
          progress(task.name + ": " + state);
        });
    progress.clear();
    if (!progress.shown) {
      std::cerr << task.name << ": " << outcome.tests.size() << " tests, "
                << outcome.failures.size() << " unexpected verdicts\n";
    }
    failures.insert(failures.end(), outcome.failures.begin(), outcome.failures.end());
    const std::vector<program_row> task_rows = summarise(task, outcome);
    rows.insert(rows.end(), task_rows.begin(), task_rows.end());
    if (o.export_dir) export_task(task, outcome, *o.export_dir, failures);
    fs::remove_all(work.path / task.name);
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

// The first program that failed on a test, among those `counted`; npos when none.
std::size_t first_failure(const std::vector<run_result>& results, const std::vector<bool>& counted) {
  for (std::size_t p = 0; p < results.size(); ++p) {
    if (counted[p] && results[p].v != verdict::OK) return p;
  }
  return std::string::npos;
}

int stress(const options& o, const task_manifest& task) {
  if (task.stress.empty()) throw std::runtime_error(task.path.string() + ": no stress line");
  std::vector<bool> counted(task.programs.size(), o.only.empty());
  for (const std::string& name : o.only) {
    bool found = false;
    for (std::size_t p = 0; p < task.programs.size(); ++p) {
      if (join_words(task.programs[p]) == name) counted[p] = found = true;
    }
    if (!found) throw std::runtime_error(name + " is not a program of " + task.name);
  }
  temp_dir work("runner-stress");
  progress_line progress;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.seconds);
  long count = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    ++count;
    std::vector<std::string> generator = task.stress[(count - 1) % task.stress.size()];
    generator.push_back(std::to_string(count));
    const fs::path input = work.path / ("test-" + std::to_string(count));
    test_case t = make_test(task, generator, task.name + "/stress-" + std::to_string(count), input, o.s);
    std::vector<run_result> results = run_test(task, t, o.s);
    progress(task.name + ": " + std::to_string(count) + " random tests");
    const std::size_t p = first_failure(results, counted);
    if (p == std::string::npos) {
      std::error_code ignored;
      fs::remove(t.input, ignored);
      fs::remove(t.answer, ignored);
      continue;
    }
    progress.clear();
    const std::string program = join_words(task.programs[p]);
    std::cout << "stress " << task.name << ": " << program << " gets "
              << verdict_name(results[p].v) << " on random test " << count << ": "
              << results[p].detail << "\n  regenerate: " << t.regenerate << "\n";
    // Shrink while the same program still fails.
    std::string text = slurp(t.input);
    run_result last = results[p];
    for (bool smaller = true; smaller;) {
      smaller = false;
      for (const std::string& candidate : smaller_tests(task.format, text)) {
        test_case c = make_test_from_text(task, candidate, task.name + "/shrunk", t.regenerate,
                                          work.path / "shrunk");
        std::vector<run_result> r = run_test(task, c, o.s);
        if (r[p].v != verdict::OK) {
          text = candidate;
          last = r[p];
          smaller = true;
          break;
        }
      }
    }
    fs::create_directories(o.report);
    const fs::path saved = o.report / ("stress-" + task.name + ".txt");
    make_test_from_text(task, text, "saved", t.regenerate, saved);
    std::error_code ignored;
    fs::remove(saved.string() + ".a", ignored);
    std::cout << "smallest failing input found (" << verdict_name(last.v) << ": " << last.detail
              << "), saved as " << saved.string() << ":\n";
    if (text.size() <= 2000) std::cout << text;
    else std::cout << "(" << text.size() << " bytes)\n";
    const command cmd = resolve(task.programs[p], o.bin);
    if (task.check == "judge") {
      const command judge = resolve(task.judge, o.bin);
      command line{(o.bin / "interact").string(), {cmd.path}};
      line.args.insert(line.args.end(), cmd.args.begin(), cmd.args.end());
      line.args.push_back("--");
      line.args.push_back(judge.path);
      line.args.insert(line.args.end(), judge.args.begin(), judge.args.end());
      line.args.push_back(saved.string());
      std::cout << "reproduce: " << shell_line(line) << "\n";
    } else {
      std::cout << "reproduce: " << shell_line(cmd) << " < " << shell_line({saved.string(), {}})
                << "\n";
    }
    return 1;
  }
  progress.clear();
  std::cout << "stress " << task.name << ": " << count << " random tests in " << o.seconds << " s, "
            << (o.only.empty() ? "every program" : join_words(o.only)) << " passed\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  options o = parse_options(argc, argv);
  o.s.bin = o.bin;
  try {
    const std::vector<task_manifest> tasks = load_tasks(o);
    if (tasks.empty()) throw std::runtime_error("no manifests in " + o.tasks.string());
    return o.stress ? stress(o, tasks[0]) : verify_all(o, tasks);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "runner: " << e.what() << "\n";
    return 2;
  }
}
