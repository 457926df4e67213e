// runner: verifies the whole problem set with one command, and exports it.
// `runner --help` says what each option does (help_text below); each is
// written `--name value` or `--name=value` (tools/protocol/options.h).
//
// For every task (each DIR/<task>/task.txt manifest, or only the TASKs
// named) it generates the tests, runs every program on them, checks every
// answer with the task's check (check.h) and prints one verdict table; the
// flags override the manifests' limits. Exit status 0 when every run got the
// verdict its manifest expects (expectations.h), 1 when one did not (each
// such run is listed with the command that regenerates its test), 2 on a
// usage error or when a test cannot be made, 130 when SIGINT or SIGTERM
// stopped it (watch_signals). Tests and answers come from
// the cache when their makers have not changed (cache.h). --stress runs random small
// tests instead (stress.h); --package writes judge packages (package.h) and
// runs nothing; --new writes a new task from the template (new_task.h) and
// runs nothing either. Folders that --export, --package and --report write
// are checked before anything runs; before them, every executable that a
// chosen manifest names must be a target of the build (targets.h), and the
// build brings what the run starts up to date (build_step.h; --no-build
// skips it).
//
// Tested by tests/runner_test.cpp, tests/package_test.cpp,
// tests/new_task_test.cpp and tests/build_step_test.cpp.
#include <fnmatch.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "task/bounds_table.h"
#include "task/check.h"
#include "task/counted.h"
#include "verify/build_step.h"
#include "verify/expectations.h"
#include "verify/invalid_inputs.h"
#include "verify/judge_limits.h"
#include "task/manifest.h"
#include "task/nearest.h"
#include "task/new_task.h"
#include "task/targets.h"
#include "options.h"
#include "package/package.h"
#include "process.h"
#include "report/report.h"
#include "report/run_record.h"
#include "verify/stress.h"
#include "task/test_formats.h"
#include "verify/time_limits.h"
#include "verify/time_window.h"
#include "verify/usable_cpus.h"
#include "verify/verify.h"

namespace fs = std::filesystem;
using namespace runner;

namespace {

// The exit status after SIGINT or SIGTERM, as a shell gives for SIGINT.
constexpr int exit_stopped = 130;

constexpr const char* help_text = R"(runner: verifies the problem set. For each task it makes the tests that
its manifest (TASKS/<task>/task.txt) lists, runs every program and wrong
solution on them under the task's limits, checks every answer with the
task's own check and prints one verdict table; the report folder gets the
table, every run's verdict, time and memory, and growth charts.

usage: runner [TASK...] [options]
       runner TASK [--program P]... [--test T]... [--quick] [options]
       runner --stress TASK [PROGRAM...] [--seconds S] [--seed N] [options]
       runner --package DIR [TASK...] [options]
       runner --time-limits [TASK...] [options]
       runner --new TASK --input-format F [--interactive] [--tasks DIR]
       runner --new TASK --own-format [--tasks DIR]

  TASK                   only these tasks (default: every task)
  --program P            only program P of the task named, and its checks;
                         again for more programs
  --test T               only the task's test T: its number (--test 13), or
                         a glob on its name, on the number alone (--test '1*')
                         or, with a '/', on task/number (--test 'mex_scan/0*');
                         again for more tests
  --quick                no runs to the judges' margin, no re-runs alone near
                         the limit
  --tasks DIR            the tasks folder (default: ./tasks)
  --bin DIR              the built programs, generators and tools
                         (default: the runner's own folder); when its parent
                         is a build folder (CMakeCache.txt), the runner
                         first builds there what the run starts, and stops
                         on the build's first error
  --no-build             build nothing: run the binaries as they are, with a
                         warning for each one older than its sources
  --report DIR           where the report goes (default: report/ beside the
                         bin folder); a run leaves other tasks' reports there
  -j, --jobs N           runs at once (default: the CPUs this process may
                         use: its affinity mask, within its control group's
                         CPU quota)
  --time-limit S         CPU seconds a run may take, for every task
  --memory-limit MIB     peak memory a run may take, for every task
  --check-deterministic  make every test once more (or twice, when it is not
                         cached) and compare; any difference fails
  --cache DIR            where tests and answers are kept, by the binaries and
                         command lines that make them, for the next run
                         (default: cache/ beside the bin folder)
  --no-cache             make every test and answer afresh, and keep none
  --export DIR           also write each task's tests and answers to
                         DIR/<task>/01, 01.a, 02, 02.a, ...
  --package DIR          write each task's judge package to DIR/<name> and
                         DIR/<name>.zip (problem package layout: statement,
                         limits, tests, validators, submissions by verdict),
                         and DIR/contest.yaml and problems.yaml, a contest of
                         the tasks, with contest.pdf, its booklet of their
                         statements; runs nothing. Without --format, in both
                         versions of the layout: DIR/legacy and DIR/2025-09
  --format F             the packages' layout only: legacy or 2025-09
  --license L            the packages' licence: unknown (the default), public
                         domain, cc0, cc by, cc by-sa, educational, permission
  --rights-owner TEXT    who holds the packages' rights (default: none named)
  --no-sandbox           run the programs without their sandbox, where the
                         kernel refuses one; the table and the report mark
                         every run made so
  --stress TASK          random small tests from the manifest's stress lines
                         until a run fails or the time is up; the smallest
                         failing input is saved in the report folder. Only
                         the accepted programs count, or the PROGRAMs named
  --seconds S            how long --stress runs (default 10)
  --seed N               the seed of --stress's first test (default 1); only
                         with --stress
  --time-limits          verify, then time every submission that bounds the
                         time limit as a jury does: built with a judge's
                         command, each run alone on its slowest tests; print
                         each task's window and record it in its manifest
  --new TASK             write a new task, a working example to edit, in
                         DIR/TASK and its program in DIR/../TASK, and say
                         what comes next; runs nothing
  --input-format F       the new task's input format
  --interactive          the new task is a dialogue with a judge
  --own-format           the new task defines its input format itself: a
                         validator that reports its bounds and classes, its
                         own generator, a hand-made test, answers from its
                         reference program (in place of --input-format)
  -h, --help             this text

Exit status: 0 when every run got the verdict its manifest expects, 1 when
one did not, 2 on a usage error, a fault in a manifest (each told, before
anything runs) or when a test cannot be made, 130 when
stopped by SIGINT (Ctrl-C) or SIGTERM: every run is stopped, the temporary
folders are removed, and the table of the runs made so far is printed,
marked incomplete (a second signal ends it at once).
)";

struct options {
  std::vector<std::string> only;
  std::vector<std::string> programs, tests;  // --program, --test
  bool quick = false;
  fs::path tasks = "tasks", bin, report, cache;
  bool no_cache = false;
  bool build = true;  // false: --no-build
  settings s;
  std::optional<double> time_limit;
  std::optional<long> memory_limit;
  std::optional<fs::path> export_dir, package_dir;
  std::optional<std::string> stress;
  package_options package;
  std::vector<package_format> formats = {package_format::legacy, package_format::current};
  bool one_format = false;
  bool time_limits = false;
  double seconds = 10;
  long seed = 1;
  std::optional<std::string> new_task, input_format;  // --new, --input-format
  bool interactive = false, own_format = false;  // --interactive, --own-format
  std::vector<std::string> args;  // the command line after the runner's name, as the report shows it
};

// Every long option that help_text lists, as its lines begin: "  --quick",
// "  -j, --jobs N" (the one-letter ones are too short to suggest).
std::vector<std::string> option_names() {
  std::vector<std::string> names;
  std::istringstream lines(help_text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream words(line);
    for (std::string w; words >> w && w[0] == '-';) {
      if (w.rfind("--", 0) == 0) names.push_back(w);
    }
  }
  return names;
}

[[noreturn]] void usage(const std::string& message) {
  std::cerr << "runner: " << message << " (runner --help tells the options)\n";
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

long positive_whole(const std::string& flag, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v <= 0) usage(flag + " needs a positive whole number");
  return v;
}

// What --new takes: a task name, a known format, and no other task to run.
void check_new_task(const options& o, bool choosing) {
  if (!o.only.empty() || o.stress || o.package_dir || o.time_limits || o.export_dir || choosing) {
    usage("--new writes a task and runs nothing: it goes with --input-format, --interactive, --own-format, "
          "--tasks and --bin");
  }
  if (!task_name_ok(*o.new_task)) {
    usage("--new takes a name of letters, digits and '_' that starts with a letter, not '" + *o.new_task + "'");
  }
  if (o.own_format) {
    if (o.input_format || o.interactive) usage("--own-format goes with neither --input-format nor --interactive");
    return;
  }
  if (!o.input_format) {
    usage("--new needs --input-format F, one of " + name_list(format_names()) + ", or --own-format");
  }
  if (!shared_format(*o.input_format)) {
    usage("unknown format '" + *o.input_format + "'" + suggestion(*o.input_format, format_names(), "formats"));
  }
}

options parse_options(int argc, char** argv) {
  options o;
  o.args.assign(argv + std::min(argc, 1), argv + argc);
  o.s.jobs = usable_cpus();
  bool seeded = false;
  protocol::option_reader args(argc, argv);
  std::string value;
  try {
    while (args.next()) {
      if (args.flag("-h") || args.flag("--help")) {
        std::cout << help_text;
        std::exit(0);
      } else if (args.value("--tasks", value)) {
        o.tasks = value;
      } else if (args.value("--bin", value)) {
        o.bin = value;
      } else if (args.value("--report", value)) {
        o.report = value;
      } else if (args.value("--jobs", value) || args.value("-j", value)) {
        o.s.jobs = static_cast<int>(positive_whole("--jobs", value));
      } else if (args.word().rfind("-j", 0) == 0 && args.word().size() > 2) {
        o.s.jobs = static_cast<int>(positive_whole("--jobs", args.word().substr(2)));
      } else if (args.value("--time-limit", value)) {
        o.time_limit = positive_number("--time-limit", value);
      } else if (args.value("--memory-limit", value)) {
        o.memory_limit = static_cast<long>(std::ceil(positive_number("--memory-limit", value)));
      } else if (args.flag("--check-deterministic")) {
        o.s.check_deterministic = true;
      } else if (args.value("--cache", value)) {
        o.cache = value;
      } else if (args.flag("--no-cache")) {
        o.no_cache = true;
      } else if (args.flag("--no-build")) {
        o.build = false;
      } else if (args.flag("--no-sandbox")) {
        o.s.sandbox = false;
      } else if (args.value("--export", value)) {
        o.export_dir = value;
      } else if (args.value("--package", value)) {
        o.package_dir = value;
      } else if (args.value("--format", value)) {
        const std::optional<package_format> f = format_named(value);
        if (!f) {
          usage("unknown package format '" + value + "'" +
                suggestion(value, {format_name(package_format::legacy), format_name(package_format::current)},
                           "package formats"));
        }
        o.formats = {*f};
        o.one_format = true;
      } else if (args.value("--license", value)) {
        o.package.license = value;
        const std::vector<std::string>& known = licenses();
        if (std::find(known.begin(), known.end(), o.package.license) == known.end()) {
          usage("unknown licence '" + o.package.license + "'" + suggestion(o.package.license, known, "licences"));
        }
      } else if (args.value("--rights-owner", value)) {
        o.package.rights_owner = value;
        if (o.package.rights_owner.find_first_of("\n\r") != std::string::npos) {
          usage("--rights-owner takes one line");
        }
      } else if (args.value("--program", value)) {
        o.programs.push_back(value);
      } else if (args.value("--test", value)) {
        o.tests.push_back(value);
      } else if (args.flag("--quick")) {
        o.quick = true;
      } else if (args.flag("--time-limits")) {
        o.time_limits = true;
      } else if (args.value("--stress", value)) {
        o.stress = value;
      } else if (args.value("--seconds", value)) {
        o.seconds = positive_number("--seconds", value);
      } else if (args.value("--seed", value)) {
        o.seed = positive_whole("--seed", value);
        seeded = true;
      } else if (args.value("--new", value)) {
        o.new_task = value;
      } else if (args.value("--input-format", value)) {
        o.input_format = value;
      } else if (args.flag("--interactive")) {
        o.interactive = true;
      } else if (args.flag("--own-format")) {
        o.own_format = true;
      } else if (args.word().rfind("-", 0) == 0) {
        const std::optional<std::string> near = nearest_name(args.word(), option_names());
        usage("unknown option " + args.word() + (near ? "; did you mean " + *near + "?" : ""));
      } else {
        o.only.push_back(args.word());
      }
    }
  } catch (const protocol::usage_error& e) {
    usage(e.what());
  }
  if (o.stress && o.package_dir) usage("--stress and --package do not go together");
  if (o.time_limits && (o.stress || o.package_dir)) usage("--time-limits goes with neither --stress nor --package");
  if (o.one_format && !o.package_dir) usage("--format goes with --package");
  if (seeded && !o.stress) usage("--seed goes with --stress");
  const bool choosing = !o.programs.empty() || !o.tests.empty() || o.quick;
  if (choosing && (o.stress || o.package_dir || o.time_limits)) {
    usage("--program, --test and --quick go with neither --stress, --package nor --time-limits");
  }
  if ((!o.programs.empty() || !o.tests.empty()) && o.only.size() != 1) {
    usage("--program and --test need one TASK named");
  }
  if (!o.tests.empty() && o.export_dir) usage("--export writes every test: it goes without --test");
  if ((o.input_format || o.interactive || o.own_format) && !o.new_task) {
    usage("--input-format, --interactive and --own-format go with --new");
  }
  if (o.new_task) check_new_task(o, choosing);
  if (o.bin.empty()) o.bin = fs::proximate(fs::read_symlink("/proc/self/exe").parent_path());
  if (o.report.empty()) o.report = o.bin.parent_path() / "report";
  if (o.cache.empty()) o.cache = o.bin.parent_path() / "cache";
  o.s.bin = o.bin;
  if (!o.no_cache) o.s.cache = o.cache;
  return o;
}

// Creates `dir` if needed and writes and removes a file in it: why the run
// cannot write there, or nothing when it can.
std::optional<std::string> unwritable(const fs::path& dir) {
  std::error_code e;
  fs::create_directories(dir, e);
  std::string probe = (dir / ".runner-probe-XXXXXX").string();
  const int fd = e ? -1 : mkstemp(probe.data());
  if (fd < 0) return e ? e.message() : std::strerror(errno);
  close(fd);
  fs::remove(probe);
  return std::nullopt;
}

// A folder the run cannot write fails before anything runs.
void check_writable(const std::string& flag, const fs::path& dir) {
  if (const std::optional<std::string> why = unwritable(dir)) {
    throw std::runtime_error(flag + ": cannot write in " + dir.string() + ": " + *why);
  }
}

// A cache the run cannot write only costs speed: said once, here, and the
// run goes on without one, where each entry's write would fail in silence.
void check_cache(settings& s) {
  if (s.cache.empty()) return;
  if (const std::optional<std::string> why = unwritable(s.cache)) {
    std::cerr << "runner: cannot write the cache in " << s.cache.string() << ": " << *why
              << "; running without a cache\n";
    s.cache.clear();
  }
}

// A task as the runner works with it: its manifest and its check, made once.
struct task {
  task_manifest manifest;
  std::unique_ptr<check> c;
};

// The task among the manifests at `paths` with a program or wrong solution
// named `label`. A manifest that cannot be read names none: this only
// phrases the refusal of a name that is no task.
std::optional<std::string> task_of_program(const std::vector<fs::path>& paths, const std::string& label) {
  for (const fs::path& p : paths) {
    try {
      for (const program& prog : read_manifest(p).programs) {
        if (prog.label == label) return p.parent_path().filename().string();
      }
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

// The tasks chosen, each manifest read and checked before anything runs:
// every fault of every manifest is told, one line each (a manifest's
// reading stops at its first), the last one thrown.
std::vector<task> load_tasks(const options& o) {
  if (!fs::is_directory(o.tasks)) {
    throw std::runtime_error("no tasks folder at " + fs::absolute(o.tasks).lexically_normal().string() +
                             "; run the runner from the repository's top folder, or name the "
                             "folder with --tasks DIR");
  }
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(o.tasks)) {
    if (fs::exists(entry.path() / "task.txt")) paths.push_back(entry.path() / "task.txt");
  }
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) throw std::runtime_error("no manifests (<task>/task.txt) in " + o.tasks.string());
  std::string names;
  for (const fs::path& p : paths) names += (names.empty() ? "" : ", ") + p.parent_path().filename().string();
  const std::vector<std::string> wanted = o.stress ? std::vector<std::string>{*o.stress} : o.only;
  for (const std::string& w : wanted) {
    if (std::find(paths.begin(), paths.end(), o.tasks / w / "task.txt") == paths.end()) {
      if (const std::optional<std::string> owner = task_of_program(paths, w)) {
        const std::string alone = o.stress ? "to stress it: runner --stress " + *owner + " " + w
                                           : "to run it alone: runner " + *owner + " --program " + w;
        throw std::runtime_error(w + " is a program of " + *owner + "; " + alone);
      }
      throw std::runtime_error("no task '" + w + "' in " + o.tasks.string() + "; the tasks are " + names);
    }
  }
  std::vector<task> tasks;
  std::vector<std::string> faults;
  for (const fs::path& p : paths) {
    const std::string name = p.parent_path().filename().string();
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    try {
      task t{read_manifest(p), nullptr};
      const std::string& format = t.manifest.format;
      if (!known_format(format)) {
        faults.push_back(p.string() + ":" + std::to_string(t.manifest.format_line) + ": unknown format '" + format +
                         "'" + suggestion(format, format_names(), "formats"));
        continue;
      }
      if (o.time_limit) t.manifest.time_limit = *o.time_limit;
      if (o.memory_limit) t.manifest.memory_limit_mib = *o.memory_limit;
      t.c = make_check(t.manifest, o.bin, o.s.sandbox);
      tasks.push_back(std::move(t));
    } catch (const std::runtime_error& e) {
      faults.push_back(e.what());
    }
  }
  if (!faults.empty()) {
    for (std::size_t k = 0; k + 1 < faults.size(); ++k) std::cerr << "runner: " << faults[k] << "\n";
    throw std::runtime_error(faults.back());
  }
  // The set's order is the manifests' labels; `paths` is in name order.
  std::stable_sort(tasks.begin(), tasks.end(), [](const task& a, const task& b) {
    return !a.manifest.label.empty() && (b.manifest.label.empty() || a.manifest.label < b.manifest.label);
  });
  for (std::size_t k = 1; k < tasks.size(); ++k) {
    const task_manifest &a = tasks[k - 1].manifest, &b = tasks[k].manifest;
    if (!a.label.empty() && a.label == b.label) {
      throw std::runtime_error(b.path.string() + ": label " + b.label + " is " + a.name + "'s too");
    }
  }
  return tasks;
}

// Whether test `i` of `task` is the one `pattern` names: all digits, its
// number; otherwise a glob on its name, on the number alone or, with a '/',
// on task/number (fnmatch).
bool names_test(const task_manifest& task, std::size_t i, const std::string& pattern) {
  const std::string name = test_name(task, i);
  if (!pattern.empty() && pattern.find_first_not_of("0123456789") == std::string::npos) {
    return pattern.size() <= 9 && std::stoul(pattern) == i + 1;
  }
  const std::string against = pattern.find('/') == std::string::npos ? name.substr(task.name.size() + 1) : name;
  return fnmatch(pattern.c_str(), against.c_str(), 0) == 0;
}

// What the options choose of `task` (outcome.h: run_choice). A program or
// test that is not there is a usage error that names what is.
run_choice choice_of(const options& o, const task_manifest& task) {
  run_choice choice;
  choice.quick = o.quick;
  if (!o.programs.empty()) choice.programs.assign(task.programs.size(), 0);
  for (const std::string& name : o.programs) {
    bool found = false;
    for (std::size_t p = 0; p < task.programs.size(); ++p) {
      if (task.programs[p].label == name) choice.programs[p] = found = true;
    }
    if (!found) {
      std::string known;
      for (const program& p : task.programs) known += (known.empty() ? "" : ", ") + p.label;
      usage("no program '" + name + "' in " + task.name + "; its programs are " + known);
    }
  }
  if (!o.tests.empty()) choice.tests.assign(task.tests.size(), 0);
  for (const std::string& pattern : o.tests) {
    bool found = false;
    for (std::size_t i = 0; i < task.tests.size(); ++i) {
      if (names_test(task, i, pattern)) choice.tests[i] = found = true;
    }
    if (!found) {
      usage("no test '" + pattern + "' in " + task.name + "; its tests are " + test_name(task, 0) + " to " +
            test_name(task, task.tests.size() - 1) + ", by number (1 to " + std::to_string(task.tests.size()) +
            ") or by a glob on the name");
    }
  }
  return choice;
}

// One line on the terminal, rewritten as the runs go, and above it the
// lines that stay (a program's verdicts); without a terminal on standard
// error, only the lines that stay. The caller serialises the calls.
struct progress_line {
  bool shown = isatty(2) != 0;
  void operator()(const std::string& text) const {
    if (shown) std::cerr << "\r\033[K" << text << std::flush;
    last = text;
  }
  void clear() const {
    if (shown) std::cerr << "\r\033[K" << std::flush;
  }
  // A line that stays, with the rewritten one drawn again below it.
  void stay(const std::string& text) const {
    clear();
    std::cerr << text << "\n";
    if (shown) std::cerr << last << std::flush;
  }
  mutable std::string last;
};

// The executables that the run of `t` starts, as the options choose: the
// chosen programs, the generators of the chosen tests (of the stress lines
// for --stress, of every test for --package, which runs nothing else), the
// check's checker, the judge with `interact`, and the validator, which
// every test made is validated and reported by.
std::vector<std::string> executables_of(const options& o, const task& t) {
  const task_manifest& m = t.manifest;
  const run_choice choice = o.stress || o.package_dir ? run_choice{} : choice_of(o, m);
  std::vector<std::string> names;
  if (!o.package_dir) {
    for (std::size_t p = 0; p < m.programs.size(); ++p) {
      if (choice.program(p)) names.push_back(m.programs[p].command[0]);
    }
    if (const std::optional<std::string> checker = t.c->checker()) names.push_back(*checker);
    if (!m.judge.empty()) names.insert(names.end(), {m.judge[0], "interact"});
  }
  if (o.stress) {
    for (const std::vector<std::string>& line : m.stress) names.push_back(line[0]);
  } else {
    for (std::size_t i = 0; i < m.tests.size(); ++i) {
      if (choice.test(i) && !from_file(m.tests[i])) names.push_back(m.tests[i].command[0]);
    }
  }
  // Every test made is validated, and its report gives the bounds and classes.
  names.push_back(m.name + "_validator");
  return names;
}

// The identity of the file at `path`, to tell whether a build replaced it.
std::optional<std::pair<dev_t, ino_t>> file_id(const fs::path& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(st.st_dev, st.st_ino);
}

// Before anything runs: every executable that the chosen tasks' manifests
// name must be one the build makes (targets.h); then the build brings what
// the run starts up to date (build_step.h), the runner too when it lives
// in the bin folder and is older than its sources: a build that replaced
// it runs the new one with the same arguments and --no-build. Without a
// build (--no-build, or a bin folder in no build folder), each binary
// older than its sources is warned of. Returns false after telling each
// name that nothing builds.
bool bring_up_to_date(const options& o, const std::vector<task>& tasks, const fs::path& self, int argc,
                      char** argv) {
  const std::optional<fs::path> dir = build_folder(o.bin);
  build_targets targets = read_targets(o.bin);
  auto faults = [&] {
    std::vector<std::string> found;
    for (const task& t : tasks) {
      for (std::string& f : unbuilt_names(t.manifest, targets)) found.push_back(std::move(f));
    }
    return found;
  };
  std::vector<std::string> unbuilt = faults();
  // A target added since the last configure is in no targets file yet.
  if (!unbuilt.empty() && o.build && dir && configure(*dir)) {
    targets = read_targets(o.bin);
    unbuilt = faults();
  }
  for (const std::string& f : unbuilt) std::cerr << "runner: " << f << "\n";
  if (!unbuilt.empty()) return false;
  // A task's whole verification builds as one goal, its `task` target (and
  // the checker, which no manifest line names): with make, each goal costs
  // a pass of its own over the build's rules.
  std::set<std::string> names, goals;
  for (const task& t : tasks) {
    const task_manifest& m = t.manifest;
    const bool whole = !o.stress && !o.package_dir && !o.time_limits && !choice_of(o, m).partial();
    const bool one_goal = whole && targets.task_targets.count(m.name + "_executables") != 0;
    if (one_goal) goals.insert(m.name + "_executables");
    for (std::string& name : executables_of(o, t)) {
      if (!one_goal || name == t.c->checker()) goals.insert(name);
      names.insert(std::move(name));
    }
  }
  // The runner's target depends on every task's executables, so that its
  // build checks them all: it is built only when its binary is older than
  // its sources (its checks above all), and warned of without a build.
  std::error_code e;
  if (fs::equivalent(self.parent_path(), o.bin, e) &&
      (!o.build || !dir || !stale_warnings(o.bin, {"runner"}).empty())) {
    names.insert("runner");
    goals.insert("runner");
  }
  std::vector<std::string> wanted, wanted_goals;
  for (const std::string& name : names) {
    if (targets.all.count(name) != 0) wanted.push_back(name);
  }
  for (const std::string& goal : goals) {
    if (targets.all.count(goal) != 0 || targets.task_targets.count(goal) != 0) wanted_goals.push_back(goal);
  }
  if (o.build && dir) {
    const std::string what = tasks.size() == 1 ? tasks[0].manifest.name : std::to_string(tasks.size()) + " tasks";
    const progress_line progress;
    const std::string line = "building " + std::to_string(wanted.size()) + " targets for " + what + " ...";
    if (progress.shown) {
      progress(line);
    } else {
      std::cerr << line << "\n";
    }
    const auto before = file_id(self);
    build(*dir, wanted_goals, o.s.jobs);
    progress.clear();
    if (names.count("runner") != 0 && file_id(self) != before) {
      std::cerr << "runner: the build replaced " << fs::proximate(self).string() << "; running the new one\n";
      std::vector<char*> again(argv, argv + argc);
      again.push_back(const_cast<char*>("--no-build"));
      again.push_back(nullptr);
      std::cout.flush();
      execv(self.c_str(), again.data());
      proc::fail("cannot run " + self.string(), errno);
    }
    return true;
  }
  if (o.build) {
    std::cerr << "runner: " << o.bin.string() << " is in no build folder (no CMakeCache.txt beside it): "
              << "nothing is built\n";
  }
  for (const std::string& w : stale_warnings(o.bin, wanted)) {
    std::cerr << "runner: " << w
              << (dir ? "; cmake --build " + dir->string() + " --target " + w.substr(0, w.find(' ')) + " rebuilds it"
                      : "")
              << "\n";
  }
  return true;
}

// DIR/<task>/01, 01.a, 02, 02.a, ...: each test and its reference answer,
// written anew so that every file gets the same, default permissions.
void export_task(const task_manifest& m, const std::vector<test_case>& tests, const fs::path& dir) {
  const fs::path to = dir / m.name;
  fs::create_directories(to);
  for (const test_case& t : tests) {
    const std::string number = test_number(t);
    proc::write_file(to / number, proc::slurp(t.input));
    proc::write_file(to / (number + ".a"), proc::slurp(t.answer));
  }
}

// What the task's inputs must hold beside the runs: its validator rejects
// each invalid input, and its tests reach every bound and cover every class
// or the manifest says why.
void check_inputs(const options& o, const task& t, const fs::path& work, run_slots& slots, task_result& r) {
  const task_manifest& m = t.manifest;
  const reported_lists lists = task_lists(r.outcome.tests);
  r.bounds = bound_rows(m, lists.quantities, r.outcome.tests);
  for (std::string& f : bound_failures(m, r.bounds)) r.failures.push_back(std::move(f));
  r.classes = class_rows(m, lists.classes, r.outcome.tests);
  for (std::string& f : class_failures(m, r.classes)) r.failures.push_back(std::move(f));
  {
    const slot_guard slot(&slots, false, m.time_limit);
    r.invalid = check_invalid_inputs(m, o.bin / (m.name + "_validator"), work);
  }
  for (const std::string& f : r.invalid.failures) r.failures.push_back(f);
}

// The signal that stopped the runs (watch_signals), or 0.
std::atomic<int> stop_signal{0};

// Waits for SIGINT or SIGTERM, blocked in every other thread, and stops
// every run (proc::stop_all_runs): the verification then winds down and
// main's callers remove their temporary folders. A second signal ends the
// runner at once.
void watch_signals(sigset_t signals) {
  int sig = 0;
  if (sigwait(&signals, &sig) != 0) return;
  stop_signal = sig;
  proc::stop_all_runs();
  if (sigwait(&signals, &sig) == 0) _exit(exit_stopped);
}

std::string stop_text() { return std::string("stopped by SIG") + sigabbrev_np(stop_signal.load()); }

// The table of the runs made before the stop, marked incomplete; nothing
// else is checked and no report is written. Returns the exit status.
int print_incomplete(const std::vector<task_result>& results) {
  std::vector<program_row> rows;
  for (const task_result& r : results) {
    const std::vector<program_row> task_rows = summarise(r.task, r.outcome);
    rows.insert(rows.end(), task_rows.begin(), task_rows.end());
  }
  std::cout << "incomplete: " << stop_text() << "; the table holds the runs made before it\n";
  print_table(std::cout, rows);
  return exit_stopped;
}

// Every task at once, each on threads of its own, their runs sharing the
// slots: a task's last long runs then overlap the others' runs.
int verify_all(const options& o, const std::vector<task>& tasks) {
  const provenance made = this_run(o.tasks, o.s.jobs, o.args);
  proc::temp_dir work("runner");
  progress_line progress;
  std::mutex progress_lock;
  run_slots slots(o.s.jobs);
  settings s = o.s;
  s.slots = &slots;
  std::vector<task_result> results;
  for (const task& t : tasks) results.push_back({t.manifest, {}, {}, {}, {}, {}});
  std::vector<std::string> limit_lines(tasks.size());
  std::vector<run_choice> choices;
  for (const task& t : tasks) choices.push_back(choice_of(o, t.manifest));
  std::vector<std::exception_ptr> errors(tasks.size());
  std::atomic<bool> failed{false};
  auto verify_one = [&](std::size_t k) {
    const task_manifest& m = tasks[k].manifest;
    task_result& r = results[k];
    try {
      const run_choice& choice = choices[k];
      r.outcome = verify_task(
          m, *tasks[k].c, work.path, s,
          [&](const std::string& state) {
            std::lock_guard<std::mutex> lock(progress_lock);
            progress(m.name + ": " + state);
          },
          choice,
          [&](std::size_t p, const task_outcome& so_far) {
            std::lock_guard<std::mutex> lock(progress_lock);
            progress.stay(program_line(m, so_far, p));
          });
      if (r.outcome.incomplete) return;
      r.partial = choice.partial();
      r.failures = broken_expectations(m, r.outcome);
      // A partial run's note stands above the table, and nothing of the
      // inputs is checked: under it go its warnings alone.
      limit_lines[k] = r.partial ? "" : window_line(m, window_of(m));
      for (const std::string& w : limit_warnings(m, r.outcome)) {
        limit_lines[k] += (limit_lines[k].empty() ? "" : "\n") + w;
      }
      for (std::string& f : limit_failures(m, r.outcome)) r.failures.push_back(std::move(f));
      if (!r.partial) {
        check_inputs(o, tasks[k], work.path / m.name / "invalid", slots, r);
        limit_lines[k] += '\n';
        limit_lines[k] += invalid_line(m, r.invalid);
        limit_lines[k] += '\n';
        limit_lines[k] += bounds_line(m, r.bounds);
        limit_lines[k] += '\n';
        limit_lines[k] += classes_line(m, r.classes);
      }
      if (o.export_dir) export_task(m, r.outcome.tests, *o.export_dir);
      fs::remove_all(work.path / m.name);
      std::lock_guard<std::mutex> lock(progress_lock);
      if (!progress.shown) {
        std::size_t tests = 0;
        for (std::size_t i = 0; i < r.outcome.tests.size(); ++i) tests += choice.test(i) ? 1 : 0;
        std::cerr << m.name << ": " << counted(tests, "test") << ", " << counted(r.failures.size(), "unexpected verdict")
                  << "\n";
      }
    } catch (...) {
      // The first failure is the one to tell; the others stop at their next run.
      if (!failed.exchange(true)) errors[k] = std::current_exception();
      slots.abandon();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < tasks.size(); ++k) threads.emplace_back(verify_one, k);
  for (std::thread& t : threads) t.join();
  progress.clear();
  if (proc::runs_stopped()) return print_incomplete(results);
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
  std::vector<program_row> rows;
  std::size_t failures = 0;
  for (const task_result& r : results) {
    const std::vector<program_row> task_rows = summarise(r.task, r.outcome);
    rows.insert(rows.end(), task_rows.begin(), task_rows.end());
    failures += r.failures.size();
  }
  for (const task_result& r : results) {
    if (const std::string note = sandbox_note(r.task, r.outcome); !note.empty()) std::cout << note << "\n";
    if (r.partial) std::cout << partial_note(r.task, r.outcome) << "\n";
  }
  print_table(std::cout, rows);
  // A partial run may have no lines under its table.
  if (std::any_of(limit_lines.begin(), limit_lines.end(), [](const std::string& l) { return !l.empty(); })) {
    std::cout << "\n";
  }
  for (const std::string& line : limit_lines) {
    if (!line.empty()) std::cout << line << "\n";
  }
  for (const task_result& r : results) {
    for (const std::string& f : r.failures) std::cout << "\n" << f << "\n";
  }
  write_report(o.report, results, made);
  std::cout << "\n"
            << (failures == 0 ? "every run got its expected verdict"
                              : counted(failures, "unexpected verdict"))
            << "; report in " << o.report.string() << "\n";
  return failures == 0 ? 0 : 1;
}

int package_all(const options& o, const std::vector<task>& tasks) {
  proc::temp_dir work("runner");
  progress_line progress;
  // With one format named, its packages go straight into the folder.
  auto format_dir = [&](package_format f) {
    return o.one_format ? *o.package_dir : *o.package_dir / format_name(f);
  };
  // The layouts render one statement alike; the booklet takes the last.
  std::vector<contest_task> contest;
  for (const task& t : tasks) {
    const task_manifest& m = t.manifest;
    const std::vector<test_case> tests =
        make_tests(m, *t.c, work.path / m.name, o.s,
                   [&](const std::string& state) { progress(m.name + ": " + state); });
    progress.clear();
    contest.push_back({&m, {}});
    for (package_format f : o.formats) {
      const fs::path dir = format_dir(f);
      contest.back().statement = write_package(m, *t.c, tests, o.bin, dir, o.package, f);
      std::cout << "wrote " << (dir / package_name(m.name)).string() << " and its zip ("
                << counted(tests.size(), "test") << ", " << counted(m.programs.size(), "submission") << ")\n";
    }
    fs::remove_all(work.path / m.name);
  }
  for (package_format f : o.formats) {
    const fs::path dir = format_dir(f);
    write_contest(contest, dir);
    std::cout << "wrote " << (dir / "contest.yaml").string() << ", problems.yaml and contest.pdf\n";
  }
  return 0;
}

// Each task in turn: its verification, which finds each submission's
// slowest tests, then the judge builds' runs, one at a time.
int time_limits_all(const options& o, const std::vector<task>& tasks) {
  proc::temp_dir work("runner");
  progress_line progress;
  const std::string machine = machine_text();
  std::size_t failures = 0;
  for (const task& t : tasks) {
    const task_manifest& m = t.manifest;
    auto show = [&](const std::string& state) { progress(m.name + ": " + state); };
    const task_outcome outcome = verify_task(m, *t.c, work.path, o.s, show);
    const measurement got = measure_window(m, *t.c, outcome, o.s, work.path / "builds" / m.name, show);
    progress.clear();
    record_window(m.path, machine, got.timings);
    task_manifest recorded = read_manifest(m.path);
    const time_window w = window_of(recorded);
    std::vector<std::string> faults = got.failures;
    const std::vector<std::string> outside = window_failures(recorded, w, outcome.tests);
    faults.insert(faults.end(), outside.begin(), outside.end());
    for (std::string& f : broken_expectations(m, outcome)) faults.push_back(std::move(f));
    for (const std::string& line : got.log) std::cout << m.name << ": " << line << "\n";
    std::cout << window_line(recorded, w) << "\n";
    if (outside.empty()) {
      std::cout << m.name << ": time limit " << seconds_text(recorded.time_limit)
                << " lies inside the window with room\n";
    }
    for (const std::string& f : faults) std::cout << "\n" << f << "\n";
    std::cout << m.name << ": recorded in " << m.path.string() << "\n\n";
    failures += faults.size();
    fs::remove_all(work.path / m.name);
  }
  std::cout << (failures == 0 ? "every limit lies inside its window with room"
                              : counted(failures, "fault"))
            << "; built with `" << join_words(judge_build) << "`, timed on " << machine
            << (o.s.sandbox ? "" : ", without a sandbox (--no-sandbox)") << "\n";
  return failures == 0 ? 0 : 1;
}

// --new: the task written, then what comes next.
int write_task(const options& o) {
  const std::string& name = *o.new_task;
  for (const fs::path& p : write_new_task({name, o.input_format.value_or(""), o.interactive, o.own_format, o.tasks, o.bin})) {
    std::cout << "wrote " << p.string() << "\n";
  }
  const std::string runner = (o.bin / "runner").string(),
                    tasks = o.tasks == "tasks" ? "" : " --tasks " + o.tasks.string();
  std::cout << "next:\n"
            << "  verify it (the runner builds what it runs): " << runner << tasks << " " << name << "\n"
            << "  record its time-limit window: " << runner << tasks << " --time-limits " << name << "\n"
            << "then make the example the task: every file says what it holds"
            << (o.own_format ? ", and its tests reach every bound and class its validator reports\n"
                             : ", and the manifest's reasons\nfor the bounds and classes the tests leave "
                               "unreached are the template's\n");
  return 0;
}

int stress_task(const options& o, const task& t) {
  const task_manifest& m = t.manifest;
  stress_options so;
  so.seconds = o.seconds;
  so.first_seed = o.seed;
  so.report = o.report;
  for (const program& p : m.programs) so.counted.push_back(o.only.empty() && !p.must_fail);
  for (const std::string& name : o.only) {
    bool found = false;
    for (std::size_t p = 0; p < m.programs.size(); ++p) {
      if (m.programs[p].label == name) so.counted[p] = found = true;
    }
    if (!found) throw std::runtime_error(name + " is not a program of " + m.name);
  }
  // Random tests are made once: keeping them would only fill the cache.
  settings s = o.s;
  s.cache.clear();
  if (!s.sandbox) std::cout << "stress " << m.name << ": every run without a sandbox (--no-sandbox)\n";
  return stress(m, *t.c, s, so, std::cout, progress_line{});
}

}  // namespace

int main(int argc, char** argv) {
  // Tests of many MiB come and go on a thread per task and more: above this
  // size they are mapped and handed back when freed, where glibc's rising
  // threshold would leave each thread's arena holding the largest it saw.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  options o = parse_options(argc, argv);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  // Before any other thread starts, so that all of them leave the signals
  // to the watcher.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(watch_signals, signals).detach();
  try {
    // While the runner is small: every child's peak memory starts from the
    // spawner's size (process.h). The build step starts its own children,
    // and may run the runner anew, before it.
    if (o.new_task) {
      proc::start_spawner();
      return write_task(o);
    }
    const std::vector<task> tasks = load_tasks(o);
    if (!bring_up_to_date(o, tasks, self, argc, argv)) return 2;
    proc::start_spawner();
    if (!o.stress) check_cache(o.s);
    if (o.package_dir) {
      check_writable("--package", *o.package_dir);
      const int status = package_all(o, tasks);
      if (proc::runs_stopped()) throw std::runtime_error(stop_text());
      return status;
    }
    if (o.export_dir) check_writable("--export", *o.export_dir);
    check_writable("--report", o.report);
    if (o.s.sandbox) {
      const std::string refusal = proc::sandbox_refusal();
      if (!refusal.empty()) {
        throw std::runtime_error("the kernel refuses the programs a sandbox (" + refusal +
                                 "); --no-sandbox runs them without one");
      }
    }
    const int status = o.time_limits ? time_limits_all(o, tasks)
                       : o.stress    ? stress_task(o, tasks[0])
                                     : verify_all(o, tasks);
    if (proc::runs_stopped()) {
      std::cerr << "runner: " << stop_text() << "\n";
      return exit_stopped;
    }
    return status;
  } catch (const std::exception& e) {
    std::cout.flush();
    if (proc::runs_stopped()) {
      std::cerr << "runner: " << stop_text() << "\n";
      return exit_stopped;
    }
    std::cerr << "runner: " << e.what() << "\n";
    return 2;
  }
}
