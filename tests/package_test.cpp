// The judge packages, built and run as a contest judge does, from the files
// of the package alone.
//
// The fixture `package_export` (tests/CMakeLists.txt) has the runner write
// every task's package in both layouts to PACKAGE_DIR/legacy and
// PACKAGE_DIR/2025-09. Each test here takes one package in one layout, and
// the two layouts share every check but where the files are:
//   layout      problem.yaml holds only keys its layout knows, each with a
//               value of its type, and those it needs; the time limit
//               (.timelimit, or problem.yaml's); the statement (a .tex
//               without samples; a PDF, and in the legacy layout an HTML
//               page, that show the name, the Input and Output sections and
//               every sample of data/sample under its heading), test names
//               in order, every submission under one of the layout's
//               folders;
//   builds      every program (one .cpp file: a submission, or the one file
//               of a validator's folder) copied alone to a scratch folder
//               and built with each of the judges' eight commands, g++ -x
//               c++ -Wall -O2 with no -std or -std=gnu++17, 20 or 23, each
//               linked with -static and without; the compiler must say
//               nothing. The four compiles are shared by the two links, and
//               run two at a time;
//   validates   every test through the input validator (42), and junk made
//               from the smallest test rejected (43): empty, random bytes,
//               a space or a line break added, a leading zero, junk after
//               the end, CRLF line ends, no final line break; and every
//               file of data/invalid_input rejected (not 42);
//   judges      every submission, samples first then the secret tests, up
//               to its first failing test, under each of the two time limits
//               a judge may apply: .timelimit, and the one a judge derives
//               from the accepted submissions' slowest CPU time times
//               time_multiplier, rounded to whole seconds (that time is the
//               manifest's recorded figure, not one of this busy test's
//               runs). CPU time past the limit is a
//               time-out, and a submission that sits under
//               time_limit_exceeded must also run past that limit's margin
//               on some test (.timelimit times time_safety_margin; for the
//               derived limit the larger of it plus a second and the exact
//               product times the margin); peak memory past the limit, output
//               past the output limit or a bad exit a run-time error; the
//               output is judged
//               by token comparison with .ans or by the output validator's
//               protocol (input answer feedback_dir < output, 42/43; the
//               interactive one wired to the submission both ways); and the
//               verdict must be the name of the folder it sits in. In the
//               2025-09 layout the limit is problem.yaml's alone, and a
//               submission's rule is submissions.yaml's or its folder's:
//               every verdict seen permitted, up to one that is required
//               (every test when none is).
//   limit       the limit against the manifest's figures, arithmetic alone
//               (time_limit_holds_the_recorded_figures_with_room).
// And the export as a contest: the booklet contest.pdf of each layout, read
// back with pdftotext -raw, against contest.yaml, problems.yaml and every
// package's limits and statement PDF (expect_booklet), the same in both
// layouts; and a partial export written again, its packages and booklet
// the same bytes each time.
// Programs get a stack as large as the memory limit, as judges give it.
// Each package costs its builds (a few seconds per program) and its runs
// (the accepted submissions on every test, the others up to a failure).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "interact.h"
#include "task/manifest.h"
#include "process.h"
#include "support/pages.h"
#include "support/process.h"
#include "package/tex_html.h"

namespace fs = std::filesystem;

namespace {

using proc::command;
using proc::limited_run;
using proc::process_end;
using proc::run_limited;
using proc::slurp;
using proc::temp_dir;
using proc::write_file;

const fs::path packages = PACKAGE_DIR;
const char* const verdict_folders[] = {"accepted", "wrong_answer", "time_limit_exceeded",
                                       "run_time_error"};

// The YAML that the packages hold: block maps of `key: value` lines, two
// spaces deeper per level, values plain, double-quoted or [a, b] lists, and
// whole-line comments.
// Keys by their path, parts joined by ':' ("limits:memory"); a map's own
// entry has the value "". A line of any other form is a test failure.
std::map<std::string, std::string> yaml_entries(const std::string& yaml, const std::string& where) {
  std::map<std::string, std::string> entries;
  std::vector<std::string> path;
  const std::regex line("( *)(\"[^\"]*\"|[a-zA-Z0-9_./-]+):(?: (.*))?");
  std::istringstream in(yaml);
  for (std::string text; std::getline(in, text);) {
    if (text.rfind('#', 0) == 0) continue;  // a comment
    std::smatch m;
    if (!std::regex_match(text, m, line) || m[1].length() % 2 != 0 ||
        static_cast<std::size_t>(m[1].length() / 2) > path.size()) {
      ADD_FAILURE() << where << ": not a line of a block map: " << text;
      continue;
    }
    path.resize(m[1].length() / 2);
    std::string key = m[2].str();
    if (key.front() == '"') key = key.substr(1, key.size() - 2);
    path.push_back(key);
    std::string joined;
    for (const std::string& part : path) joined += (joined.empty() ? "" : ":") + part;
    EXPECT_TRUE(entries.emplace(joined, m[3].str()).second) << where << ": " << joined << " twice";
  }
  return entries;
}

std::string unquoted(const std::string& value) {
  return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value.substr(1, value.size() - 2)
                                                                          : value;
}

// The items of a flow list, ["a", "b"] or [a, b].
std::vector<std::string> yaml_list(const std::string& value) {
  std::vector<std::string> items;
  if (value.size() < 2 || value.front() != '[' || value.back() != ']') return items;
  std::istringstream in(value.substr(1, value.size() - 2));
  for (std::string item; std::getline(in, item, ',');) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    items.push_back(unquoted(item));
  }
  return items;
}

std::string value_of(const std::map<std::string, std::string>& entries, const std::string& key) {
  auto it = entries.find(key);
  return it == entries.end() ? "" : unquoted(it->second);
}

std::vector<fs::path> sorted_entries(const fs::path& dir) {
  std::vector<fs::path> entries;
  if (fs::is_directory(dir)) {
    for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string on_path(const std::string& name) {
  std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return fs::path(dir) / name;
  }
  return "";
}

std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> t;
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

// The judges' default output validator on `output` against `answer`, with
// the package's flags: 42 when they hold as many tokens and each matches,
// 43 otherwise. Tokens match up to ASCII case unless case_sensitive; with
// a float tolerance, an answer token that is a decimal number matches an
// output token that is one within the absolute or the relative tolerance.
int default_validator(const std::string& output, const std::string& answer, const std::vector<std::string>& flags) {
  bool case_sensitive = false;
  double absolute = -1, relative = -1;
  for (std::size_t k = 0; k < flags.size(); ++k) {
    const bool takes_value = flags[k] == "float_tolerance" || flags[k] == "float_absolute_tolerance" ||
                             flags[k] == "float_relative_tolerance";
    if (flags[k] == "case_sensitive") {
      case_sensitive = true;
    } else if (takes_value && k + 1 < flags.size()) {
      const double value = std::strtod(flags[k + 1].c_str(), nullptr);
      if (flags[k] != "float_relative_tolerance") absolute = value;
      if (flags[k] != "float_absolute_tolerance") relative = value;
      ++k;
    } else {
      ADD_FAILURE() << "a flag the packages never give the default validator: " << flags[k];
    }
  }
  const std::regex decimal("[+-]?([0-9]*\\.[0-9]+|[0-9]+\\.?)([eE][+-]?[0-9]+)?");
  auto folded = [&](std::string t) {
    if (!case_sensitive) std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
  };
  const std::vector<std::string> got = tokens(output), expected = tokens(answer);
  if (got.size() != expected.size()) return 43;
  for (std::size_t k = 0; k < got.size(); ++k) {
    if (folded(got[k]) == folded(expected[k])) continue;
    if ((absolute < 0 && relative < 0) || !std::regex_match(expected[k], decimal)) return 43;
    if (!std::regex_match(got[k], decimal)) return 43;
    const double g = std::strtod(got[k].c_str(), nullptr), a = std::strtod(expected[k].c_str(), nullptr);
    if (!(std::fabs(g - a) <= absolute || std::fabs(g - a) <= relative * std::fabs(a))) return 43;
  }
  return 42;
}

// The two layouts, by the folder the fixture writes each to.
enum class layout_kind { legacy, current };

// What a layout's problem.yaml may hold: each key's type, and the keys it
// must have.
enum class kind { text, positive_int, positive_number, multiplier, map, list_or_text };
struct known_key {
  std::string path;
  kind type;
  bool required;
};

const std::vector<known_key>& known_keys(layout_kind l) {
  static const std::vector<known_key> legacy = {
      {"problem_format_version", kind::text, false}, {"type", kind::text, false},
      {"name", kind::text, true}, {"uuid", kind::text, false}, {"author", kind::text, false},
      {"source", kind::text, false}, {"source_url", kind::text, false}, {"license", kind::text, true},
      {"rights_owner", kind::text, false}, {"validation", kind::text, true},
      {"validator_flags", kind::text, false}, {"keywords", kind::text, false}, {"limits", kind::map, true},
      {"limits:time_multiplier", kind::multiplier, true}, {"limits:time_safety_margin", kind::multiplier, true},
      {"limits:memory", kind::positive_int, true}, {"limits:output", kind::positive_int, true},
      {"limits:code", kind::positive_int, false}, {"limits:compilation_time", kind::positive_int, false},
      {"limits:compilation_memory", kind::positive_int, false},
      {"limits:validation_time", kind::positive_int, false},
      {"limits:validation_memory", kind::positive_int, false},
      {"limits:validation_output", kind::positive_int, false}};
  static const std::vector<known_key> current = {
      {"problem_format_version", kind::text, true}, {"type", kind::list_or_text, true},
      {"name", kind::text, true}, {"uuid", kind::text, true}, {"version", kind::text, false},
      {"source", kind::text, false}, {"license", kind::text, true}, {"rights_owner", kind::text, false},
      {"embargo_until", kind::text, false}, {"keywords", kind::list_or_text, false},
      {"languages", kind::list_or_text, false}, {"allow_file_writing", kind::text, false},
      {"limits", kind::map, true}, {"limits:time_multipliers", kind::map, true},
      {"limits:time_multipliers:ac_to_time_limit", kind::multiplier, true},
      {"limits:time_multipliers:time_limit_to_tle", kind::multiplier, true},
      {"limits:time_limit", kind::positive_number, true}, {"limits:time_resolution", kind::positive_number, false},
      {"limits:memory", kind::positive_int, true}, {"limits:output", kind::positive_int, true},
      {"limits:code", kind::positive_int, false}, {"limits:compilation_time", kind::positive_int, false},
      {"limits:compilation_memory", kind::positive_int, false},
      {"limits:validation_time", kind::positive_int, false},
      {"limits:validation_memory", kind::positive_int, false},
      {"limits:validation_output", kind::positive_int, false}};
  return l == layout_kind::legacy ? legacy : current;
}

bool has_type(const std::string& raw, kind type) {
  const std::string v = unquoted(raw);
  char* end = nullptr;
  const double number = std::strtod(v.c_str(), &end);
  const bool is_number = !v.empty() && raw == v && *end == '\0';
  switch (type) {
    case kind::text: return !v.empty() && v.front() != '[';
    case kind::list_or_text: return !v.empty();
    case kind::map: return raw.empty();
    case kind::positive_int: return is_number && std::regex_match(v, std::regex("[1-9][0-9]*"));
    case kind::positive_number: return is_number && number > 0;
    case kind::multiplier: return is_number && number >= 1;
  }
  return false;
}

struct package {
  fs::path root;
  layout_kind layout = layout_kind::legacy;
  std::map<std::string, std::string> yaml;  // problem.yaml's entries
  std::string validation;  // default, custom, custom interactive
  std::vector<std::string> validator_flags;
  double time_limit = 0, multiplier = 0, safety_margin = 0;
  long memory_mib = 0, output_mib = 0;
  std::vector<fs::path> tests;  // the .in files, samples first
};

// Where the layouts keep what the checks read.
fs::path statement_dir(const package& p) {
  return p.root / (p.layout == layout_kind::legacy ? "problem_statement" : "statement");
}
fs::path statement_pdf(const package& p) {
  return statement_dir(p) / (p.layout == layout_kind::legacy ? "problem.pdf" : "problem.en.pdf");
}
// The output validator's source files: one folder per validator in the
// legacy layout, the one program's folder in the current one.
std::vector<fs::path> output_validators(const package& p) {
  if (p.layout == layout_kind::current) return sorted_entries(p.root / "output_validator");
  std::vector<fs::path> files;
  for (const fs::path& v : sorted_entries(p.root / "output_validators")) {
    for (const fs::path& f : sorted_entries(v)) files.push_back(f);
  }
  return files;
}
std::vector<std::string> submission_folders(layout_kind l) {
  std::vector<std::string> folders(std::begin(verdict_folders), std::end(verdict_folders));
  if (l == layout_kind::current) folders.insert(folders.end(), {"rejected", "brute_force"});
  return folders;
}

package read_package(const fs::path& root, layout_kind layout) {
  package p;
  p.root = root;
  p.layout = layout;
  p.yaml = yaml_entries(slurp(root / "problem.yaml"), (root / "problem.yaml").string());
  const auto& y = p.yaml;
  p.memory_mib = std::atol(value_of(y, "limits:memory").c_str());
  p.output_mib = std::atol(value_of(y, "limits:output").c_str());
  if (layout == layout_kind::legacy) {
    p.validation = value_of(y, "validation");
    p.validator_flags = tokens(value_of(y, "validator_flags"));
    p.multiplier = std::atof(value_of(y, "limits:time_multiplier").c_str());
    p.safety_margin = std::atof(value_of(y, "limits:time_safety_margin").c_str());
    p.time_limit = std::atof(slurp(root / ".timelimit").c_str());
  } else {
    // An interactive problem's validator is its output validator; any
    // other's, when it has one, is custom.
    p.validation = value_of(y, "type") == "interactive" ? "custom interactive"
                   : fs::exists(root / "output_validator") ? "custom"
                                                           : "default";
    const fs::path groups = root / "data" / "secret" / "test_group.yaml";
    if (fs::exists(groups)) {
      p.validator_flags = yaml_list(yaml_entries(slurp(groups), groups.string())["output_validator_args"]);
    }
    p.multiplier = std::atof(value_of(y, "limits:time_multipliers:ac_to_time_limit").c_str());
    p.safety_margin = std::atof(value_of(y, "limits:time_multipliers:time_limit_to_tle").c_str());
    p.time_limit = std::atof(value_of(y, "limits:time_limit").c_str());
  }
  for (const char* group : {"sample", "secret"}) {
    for (const fs::path& f : sorted_entries(root / "data" / group)) {
      if (f.extension() == ".in") p.tests.push_back(f);
    }
  }
  return p;
}

// The judges' eight commands: four standards, each linked two ways.
const char* const standards[] = {"", "-std=gnu++17", "-std=gnu++20", "-std=gnu++23"};
const char* const links[] = {"-static", ""};

// A time limit that a judge applies and the margin a time-out must pass.
struct time_limit {
  std::string name;
  double seconds = 0, margin = 0;
};

// How one run went, before any time limit is applied: its CPU time, whether
// it was stopped by the cap on its time, and the folder its ending earns when
// in time ("" when it passed).
struct run_outcome {
  double cpu = 0;
  bool stopped = false;
  std::string folder;
};

// A 2025-09 submission rule: the verdicts every test may get, and those
// that some test must get (none: no such test needed).
struct submission_rule {
  std::vector<std::string> permitted, required;
};

// The rule of each folder of submissions/ when submissions.yaml says nothing.
const std::map<std::string, submission_rule>& default_rules() {
  static const std::map<std::string, submission_rule> rules = {
      {"accepted", {{"AC"}, {}}},
      {"rejected", {{"AC", "WA", "TLE", "RTE"}, {"RTE", "TLE", "WA"}}},
      {"wrong_answer", {{"AC", "WA"}, {"WA"}}},
      {"time_limit_exceeded", {{"AC", "TLE"}, {"TLE"}}},
      {"run_time_error", {{"AC", "RTE"}, {"RTE"}}},
      {"brute_force", {{"AC", "RTE", "TLE"}, {"RTE", "TLE"}}}};
  return rules;
}

// The verdict of a run that earned `folder` ("" when it passed).
std::string code_of(const std::string& folder) {
  if (folder.empty()) return "AC";
  if (folder == "wrong_answer") return "WA";
  if (folder == "time_limit_exceeded") return "TLE";
  if (folder == "run_time_error") return "RTE";
  return "JE";
}

bool contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The manifest of the task a package is made from: the one whose name,
// without its '_', is the package's.
runner::task_manifest manifest_of(const std::string& package) {
  for (const fs::path& dir : sorted_entries(TASKS_DIR)) {
    std::string name = dir.filename().string();
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    if (name == package && fs::exists(dir / "task.txt")) return runner::read_manifest(dir / "task.txt");
  }
  ADD_FAILURE() << "no task for the package " << package << " in " << TASKS_DIR;
  return {};
}

// The manifest's timing figures by program, and its untimed programs.
struct figures {
  std::map<std::string, double> seconds;
  std::set<std::string> untimed;
};
figures figures_of(const runner::task_manifest& m) {
  figures f;
  for (const runner::timing_line& t : m.timings) f.seconds[t.program] = t.seconds;
  for (const auto& [program, reason] : m.untimed) f.untimed.insert(program);
  return f;
}

// A package: its layout's folder and its name.
using package_param = std::tuple<std::string, std::string>;

class package_test : public testing::TestWithParam<package_param> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SANDBOX();  // the submissions run in their sandbox, as the runner's
    // Before the first child: the spawner and every program inherit it.
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    const auto& [layout, name] = GetParam();
    const fs::path root = packages / layout / name;
    ASSERT_TRUE(fs::exists(root / "problem.yaml"))
        << "no package " << root.string() << " (the package_export fixture writes it)";
    p_ = read_package(root, layout == "legacy" ? layout_kind::legacy : layout_kind::current);
    const rlim_t wanted = static_cast<rlim_t>(p_.memory_mib) << 20;
    if (stack.rlim_max != RLIM_INFINITY) {
      ASSERT_GE(stack.rlim_max, wanted) << "cannot raise the stack limit";
    }
    stack.rlim_cur = wanted;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &stack), 0);
  }

  // Copies the program `source` (a .cpp file) alone to the scratch folder and
  // builds it there with each of the eight commands, two compiles at a time;
  // the executable of the first command (no -std, -static: DOMjudge's
  // default), or "" (with a test failure) when a command fails or warns.
  std::string build(const fs::path& source) {
    EXPECT_EQ(source.extension(), ".cpp") << source << ": a program is one .cpp file";
    const fs::path copy = scratch_.path / "build" / fs::relative(source, p_.root);
    fs::create_directories(copy.parent_path());
    fs::copy_file(source, copy);
    const std::string cxx = on_path("g++");
    struct compile {
      std::string standard;
      fs::path object;
      limited_run run;
    };
    std::vector<compile> compiles;
    for (const char* standard : standards) {
      compiles.push_back({standard, copy.string() + "." + (*standard ? standard + 5 : "default") + ".o", {}});
    }
    auto run_compile = [&](compile& c) {
      command cc{cxx, {"-x", "c++", "-Wall", "-O2", "-c", "-o", c.object.string(), copy.string()}};
      if (!c.standard.empty()) cc.args.insert(cc.args.begin() + 3, c.standard);
      c.run = run_limited(cc, "/dev/null", "/dev/null", 300, 600);
    };
    for (std::size_t k = 0; k < compiles.size(); k += 2) {
      std::thread other([&] { run_compile(compiles[k + 1]); });
      run_compile(compiles[k]);
      other.join();
    }
    bool built = true;
    for (const compile& c : compiles) {
      const process_end& end = c.run.end;
      const std::string what = source.string() + " with g++ -Wall -O2 " + c.standard;
      EXPECT_TRUE(end.signal == 0 && end.exit_code == 0) << what << " does not compile:\n" << end.err;
      EXPECT_EQ(end.err, "") << what << " warns";
      built = built && end.signal == 0 && end.exit_code == 0 && end.err.empty();
    }
    std::string first;
    for (const compile& c : compiles) {
      for (const char* link : links) {
        const std::string exe = c.object.string() + (*link ? ".static" : ".dynamic");
        command ld{cxx, {"-O2", "-o", exe, c.object.string()}};
        if (*link) ld.args.push_back(link);
        const limited_run r = run_limited(ld, "/dev/null", "/dev/null", 300, 600);
        EXPECT_TRUE(r.end.signal == 0 && r.end.exit_code == 0)
            << source << " does not link with g++ " << c.standard << " " << link << ":\n" << r.end.err;
        built = built && r.end.signal == 0 && r.end.exit_code == 0;
        if (first.empty()) first = exe;
      }
    }
    return built ? first : "";
  }

  int validate(const std::string& validator, const std::string& text, std::string& message) {
    const fs::path input = scratch_.path / "candidate.in";
    write_file(input, text);
    const limited_run r = run_limited({validator, {}}, input, scratch_.path / "validator.out", 60, 120);
    message = r.end.err;
    return r.end.signal == 0 ? r.end.exit_code : -r.end.signal;
  }

  // Runs `program` on test `in` with `cap` seconds of CPU and judges what it
  // did. A judge error is a test failure, reported as the folder "judge error".
  run_outcome run_on(const std::string& program, const std::string& output_validator,
                     const fs::path& in, double cap) {
    const fs::path ans = fs::path(in).replace_extension(".ans");
    const fs::path feedback = scratch_.path / "feedback";
    fs::remove_all(feedback);
    fs::create_directories(feedback);
    process_end end;
    bool killed = false;
    int judge_status = -1;
    std::string judge_err;
    if (p_.validation == "custom interactive") {
      command judge{output_validator, {in.string(), ans.string(), feedback.string()}};
      judge.args.insert(judge.args.end(), p_.validator_flags.begin(), p_.validator_flags.end());
      const interact::outcome i =
          interact::run({program, {}}, judge, 2 * cap + 1, interact::verdict_channel::exit_status,
                        {.memory_mib = p_.memory_mib, .output_mib = p_.output_mib});
      end = i.program;
      killed = i.timed_out;
      judge_status = i.judge.signal == 0 ? i.judge.exit_code : -1;
      judge_err = i.judge.err;
    } else {
      const fs::path out = scratch_.path / "program.out";
      const limited_run r =
          run_limited({program, {}}, in, out, cap, 2 * cap + 1,
                      {.memory_mib = p_.memory_mib, .output_mib = p_.output_mib});
      end = r.end;
      killed = r.wall_killed;
      if (end.signal == 0 && end.exit_code == 0 && !killed &&
          fs::file_size(out) <= static_cast<std::uintmax_t>(p_.output_mib) << 20) {
        if (p_.validation == "default") {
          judge_status = default_validator(slurp(out), slurp(ans), p_.validator_flags);
        } else {
          // The arguments that judges add: the package's flags, and the
          // comparison words that answer-file checks pass.
          command v{output_validator, {in.string(), ans.string(), feedback.string()}};
          v.args.insert(v.args.end(), p_.validator_flags.begin(), p_.validator_flags.end());
          v.args.insert(v.args.end(), {"case_sensitive", "space_change_sensitive"});
          const limited_run vr = run_limited(v, out, scratch_.path / "validator.out", 60, 120);
          judge_status = vr.end.signal == 0 ? vr.end.exit_code : -1;
          judge_err = vr.end.err;
        }
      } else if (end.signal == 0 && end.exit_code == 0 && !killed) {
        end.exit_code = -1;  // past the output limit: a run-time error
      }
    }
    run_outcome o;
    o.cpu = end.cpu_seconds;
    o.stopped = killed || end.signal == SIGXCPU || end.cpu_seconds > cap;
    if (o.stopped) return o;
    if (p_.validation == "custom interactive" && judge_status == 43) {
      o.folder = "wrong_answer";
    } else if (end.peak_kib > p_.memory_mib * 1024 || end.signal != 0 || end.exit_code != 0) {
      o.folder = "run_time_error";
    } else if (judge_status == 43) {
      o.folder = "wrong_answer";
    } else if (judge_status != 42) {
      ADD_FAILURE() << program << " on " << in << ": the output validator exited " << judge_status
                    << ": " << judge_err;
      o.folder = "judge error";
    }
    return o;
  }

  package p_;
  temp_dir scratch_{"package-test"};
};

// The folder a run earns under `limit`: a time-out past it.
std::string folder_under(const run_outcome& o, const time_limit& limit) {
  return o.stopped || o.cpu > limit.seconds ? "time_limit_exceeded" : o.folder;
}

TEST_P(package_test, layout) {
  const std::string& name = std::get<1>(GetParam());
  EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9]+")));
  const bool legacy = p_.layout == layout_kind::legacy;
  const std::vector<known_key>& known = known_keys(p_.layout);
  for (const auto& [key, value] : p_.yaml) {
    auto k = std::find_if(known.begin(), known.end(), [&](const known_key& kk) { return kk.path == key; });
    if (k == known.end()) {
      ADD_FAILURE() << "problem.yaml: " << key << " is not a key of the layout";
    } else {
      EXPECT_TRUE(has_type(value, k->type)) << "problem.yaml: " << key << ": " << value;
    }
  }
  for (const known_key& k : known) {
    if (k.required) {
      EXPECT_TRUE(p_.yaml.count(k.path)) << "problem.yaml has no " << k.path;
    }
  }
  const std::vector<std::string> licences = {"unknown", "public domain", "cc0", "cc by", "cc by-sa",
                                             "educational", "permission"};
  EXPECT_NE(std::find(licences.begin(), licences.end(), value_of(p_.yaml, "license")), licences.end());
  if (legacy) {
    EXPECT_TRUE(p_.validation == "default" || p_.validation == "custom" ||
                p_.validation == "custom interactive")
        << p_.validation;
  } else {
    EXPECT_EQ(value_of(p_.yaml, "problem_format_version"), "2025-09");
    const std::string type = value_of(p_.yaml, "type");
    EXPECT_TRUE(type == "pass-fail" || type == "interactive") << type;
    EXPECT_TRUE(std::regex_match(value_of(p_.yaml, "uuid"),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << value_of(p_.yaml, "uuid");
    EXPECT_FALSE(fs::exists(p_.root / ".timelimit"));
    // The judge's arguments are the same for every test.
    const fs::path sample_group = p_.root / "data" / "sample" / "test_group.yaml";
    const fs::path secret_group = p_.root / "data" / "secret" / "test_group.yaml";
    EXPECT_EQ(fs::exists(sample_group), fs::exists(secret_group));
    for (const fs::path& g : {sample_group, secret_group}) {
      if (!fs::exists(g)) continue;
      for (const auto& [key, value] : yaml_entries(slurp(g), g.string())) {
        EXPECT_EQ(key, "output_validator_args") << g;
        EXPECT_EQ(yaml_list(value), p_.validator_flags) << g;
      }
    }
  }
  EXPECT_GT(p_.time_limit, 0);
  EXPECT_GT(p_.memory_mib, 0);
  EXPECT_GE(p_.multiplier, 1);
  EXPECT_GE(p_.safety_margin, 1);

  const bool interactive = p_.validation == "custom interactive";
  const fs::path statement = statement_dir(p_);
  for (const fs::path& f : sorted_entries(statement)) {
    const std::string e = f.extension();
    EXPECT_TRUE(e == ".tex" || e == ".pdf" || (legacy ? e == ".html" || e == ".css" : e == ".md"))
        << f << " is not a file the statement folder takes";
  }
  const std::string tex = slurp(statement / "problem.en.tex");
  for (const char* part : {"\\problemname{", "\\section*{Input}", "\\section*{Output}"}) {
    EXPECT_NE(tex.find(part), std::string::npos) << "the statement has no " << part;
  }
  // The judges add the samples from data/sample; the rendered pages show
  // them, each under its heading.
  for (const char* heading : {"Sample Input", "Sample Output", "Sample Interaction"}) {
    EXPECT_EQ(tex.find(heading), std::string::npos) << "the .tex shows samples: " << heading;
  }
  std::smatch title;
  ASSERT_TRUE(std::regex_search(tex, title, std::regex("\\\\problemname\\{([^}]*)\\}")));
  EXPECT_EQ(value_of(p_.yaml, "name"), title[1].str());
  const std::string pages = pdf_text(statement_pdf(p_));
  const std::string html = legacy ? slurp(statement / "problem.html") : "";
  EXPECT_TRUE(lines_under(pages, title[1], {"Input", "Output"}));
  if (legacy) {
    EXPECT_NE(html.find("<h1>" + runner::html_escape(title[1]) + "</h1>"), std::string::npos);
  }
  std::vector<fs::path> sample_inputs;
  for (const fs::path& f : sorted_entries(p_.root / "data" / "sample")) {
    if (f.extension() == ".in") sample_inputs.push_back(f);
  }
  EXPECT_FALSE(sample_inputs.empty()) << "a package shows samples";
  for (std::size_t k = 0; k < sample_inputs.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    if (interactive) {
      const fs::path file = fs::path(sample_inputs[k]).replace_extension(".interaction");
      ASSERT_TRUE(fs::is_regular_file(file)) << sample_inputs[k] << " has no dialogue";
      if (!legacy) {
        // A dialogue stands for the test in the statement; what a solver
        // downloads must then be given beside it.
        for (const char* download : {".in.download", ".ans.download"}) {
          const fs::path d = fs::path(sample_inputs[k]).replace_extension(download);
          EXPECT_TRUE(fs::is_regular_file(d)) << file << " has no " << download;
        }
      }
      std::vector<std::string> said;
      for (const std::string& line : lines_of(slurp(file))) {
        said.push_back(line.substr(1));
        if (legacy) {
          EXPECT_NE(html.find(">" + runner::html_escape(line.substr(1)) + "\n</pre>"), std::string::npos)
              << line << " is not on the HTML page";
        }
      }
      EXPECT_TRUE(lines_under(pages, "Sample Interaction " + n, said)) << file;
      continue;
    }
    const fs::path answer = fs::path(sample_inputs[k]).replace_extension(".ans");
    EXPECT_TRUE(lines_under(pages, "Sample Input " + n, lines_of(slurp(sample_inputs[k])))) << sample_inputs[k];
    EXPECT_TRUE(lines_under(pages, "Sample Output " + n, lines_of(slurp(answer)))) << answer;
    for (const fs::path& f : {sample_inputs[k], answer}) {
      if (legacy) {
        EXPECT_NE(html.find("<pre>" + runner::html_escape(slurp(f)) + "</pre>"), std::string::npos)
            << f << " is not on the HTML page";
      }
    }
  }
  const std::regex file_name("[a-zA-Z0-9][a-zA-Z0-9_.-]*[a-zA-Z0-9]");
  std::size_t secret = 0;
  std::set<std::string> inputs;
  for (const char* group : {"sample", "secret"}) {
    for (const fs::path& f : sorted_entries(p_.root / "data" / group)) {
      EXPECT_TRUE(std::regex_match(f.stem().string(), file_name)) << f;
      const std::string e = f.extension();
      EXPECT_TRUE(e == ".in" || e == ".ans" || (interactive && e == ".interaction") ||
                  (!legacy && f.filename() == "test_group.yaml") ||
                  (!legacy && interactive && (f.stem().extension() == ".in" || f.stem().extension() == ".ans") &&
                   e == ".download"))
          << f;
      if (e == ".in") {
        const fs::path ans = fs::path(f).replace_extension(".ans");
        EXPECT_TRUE(fs::exists(ans)) << f << " has no .ans";
        // The judge of a dialogue reads no answer, so the layout's .ans is empty.
        if (interactive) {
          EXPECT_EQ(fs::file_size(ans), 0u) << ans;
        }
        EXPECT_TRUE(inputs.insert(slurp(f)).second) << f << ": the same input as another test";
        EXPECT_LT(2 * fs::file_size(ans), static_cast<std::uintmax_t>(p_.output_mib) << 20)
            << ans << " is not under half the output limit";
        secret += std::string(group) == "secret";
      }
    }
  }
  EXPECT_GT(secret, 0u);
  for (const fs::path& f : sorted_entries(p_.root / "data" / "invalid_input")) {
    EXPECT_FALSE(legacy) << f << ": the legacy layout has no invalid inputs";
    EXPECT_EQ(f.extension(), ".in") << f << ": an invalid input is one .in file";
  }

  const std::vector<std::string> folders = submission_folders(p_.layout);
  for (const fs::path& f : sorted_entries(p_.root / "submissions")) {
    if (!legacy && f.filename() == "submissions.yaml") continue;
    EXPECT_NE(std::find(folders.begin(), folders.end(), f.filename()), folders.end())
        << f << " is not a folder of submissions";
    for (const fs::path& s : sorted_entries(f)) {
      EXPECT_TRUE(fs::is_regular_file(s) && s.extension() == ".cpp") << s << ": a submission is one .cpp file";
    }
  }
  EXPECT_FALSE(sorted_entries(p_.root / "submissions" / "accepted").empty());
  EXPECT_EQ(sorted_entries(p_.root / "input_validators").size(), 1u);
  for (const fs::path& v : sorted_entries(p_.root / "input_validators")) {
    EXPECT_EQ(sorted_entries(v).size(), 1u) << v << " holds one source file";
  }
  EXPECT_EQ(output_validators(p_).size(), p_.validation == "default" ? 0u : 1u);
  if (legacy) {
    for (const fs::path& v : sorted_entries(p_.root / "output_validators")) {
      EXPECT_EQ(sorted_entries(v).size(), 1u) << v << " holds one source file";
    }
  } else {
    EXPECT_FALSE(fs::exists(p_.root / "output_validators")) << "the layout has one output validator";
  }
}

// The zip holds the package's files, each with its bytes, at its root.
TEST_P(package_test, zip_holds_the_package) {
  const fs::path zip = fs::path(p_.root).replace_extension(".zip");
  ASSERT_TRUE(fs::is_regular_file(zip)) << zip;
  const fs::path unpacked = scratch_.path / "unzipped";
  fs::create_directories(unpacked);
  const limited_run r = run_limited({on_path("unzip"), {"-q", zip.string(), "-d", unpacked.string()}},
                                    "/dev/null", "/dev/null", 60, 120);
  ASSERT_TRUE(r.end.signal == 0 && r.end.exit_code == 0) << "unzip: " << r.end.err;
  const limited_run t = run_limited({on_path("unzip"), {"-tq", zip.string()}}, "/dev/null", "/dev/null", 60, 120);
  EXPECT_TRUE(t.end.signal == 0 && t.end.exit_code == 0) << "unzip -t: " << t.end.err;
  std::map<std::string, std::string> in_zip, in_folder;
  for (const auto& [root, files] : {std::pair{unpacked, &in_zip}, std::pair{p_.root, &in_folder}}) {
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.is_regular_file()) (*files)[fs::relative(e.path(), root).string()] = slurp(e.path());
    }
  }
  EXPECT_EQ(in_zip.size(), in_folder.size());
  EXPECT_TRUE(in_zip == in_folder) << "the zip's files differ from the folder's";
}

TEST_P(package_test, builds_validates_and_judges_as_a_judge_does) {
  const std::vector<fs::path> validators = sorted_entries(p_.root / "input_validators");
  ASSERT_EQ(validators.size(), 1u);
  ASSERT_EQ(sorted_entries(validators[0]).size(), 1u);
  const std::string validator = build(sorted_entries(validators[0])[0]);
  std::string output_validator;
  if (p_.validation != "default") {
    const std::vector<fs::path> ov = output_validators(p_);
    ASSERT_EQ(ov.size(), 1u);
    output_validator = build(ov[0]);
    ASSERT_NE(output_validator, "");
  }
  std::vector<std::tuple<std::string, std::string, std::string>> submissions;  // folder, name, program
  for (const std::string& folder : submission_folders(p_.layout)) {
    for (const fs::path& s : sorted_entries(p_.root / "submissions" / folder)) {
      submissions.emplace_back(folder, s.stem().string(), build(s));
    }
  }
  ASSERT_NE(validator, "");
  ASSERT_FALSE(p_.tests.empty());

  std::string message;
  fs::path smallest = p_.tests[0];
  for (const fs::path& t : p_.tests) {
    EXPECT_EQ(validate(validator, slurp(t), message), 42) << t << ": " << message;
    if (fs::file_size(t) < fs::file_size(smallest)) smallest = t;
  }
  const std::string text = slurp(smallest);
  const std::size_t line_end = text.find('\n'), digit = text.find_first_of("0123456789");
  ASSERT_NE(line_end, std::string::npos);
  ASSERT_NE(digit, std::string::npos);
  std::string random_bytes;
  std::mt19937 bits(7);
  for (int k = 0; k < 64; ++k) random_bytes += static_cast<char>(bits());
  std::string crlf;
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const std::vector<std::pair<std::string, std::string>> junk = {
      {"empty", ""},
      {"random bytes", random_bytes},
      {"a space before a line break", text.substr(0, line_end) + " " + text.substr(line_end)},
      {"a line break doubled", text.substr(0, line_end) + "\n" + text.substr(line_end)},
      {"a leading zero", text.substr(0, digit) + "0" + text.substr(digit)},
      {"junk after the end", text + "x\n"},
      {"CRLF line ends", crlf},
      {"no final line break", text.substr(0, text.size() - 1)},
  };
  for (const auto& [what, bad] : junk) {
    EXPECT_EQ(validate(validator, bad, message), 43) << what << " made of " << smallest;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << what << ": " << message;
  }
  // An invalid input needs only one validator that does not confirm it; the
  // package has one.
  for (const fs::path& bad : sorted_entries(p_.root / "data" / "invalid_input")) {
    EXPECT_NE(validate(validator, slurp(bad), message), 42) << bad << " is accepted: " << message;
  }

  // A deriving judge sets its limit from the accepted submissions' slowest
  // time: here the manifest's figure, measured alone on judge builds, not
  // a time of this busy test.
  const bool legacy = p_.layout == layout_kind::legacy;
  const time_limit given{legacy ? ".timelimit" : "problem.yaml's time_limit", p_.time_limit,
                         p_.time_limit * p_.safety_margin};
  const figures recorded = figures_of(manifest_of(std::get<1>(GetParam())));
  std::map<std::string, std::vector<run_outcome>> runs;
  double slowest = 0;
  for (const auto& [folder, name, program] : submissions) {
    if (folder == "accepted") slowest = std::max(slowest, recorded.seconds.at(name));
  }
  const double exact = slowest * p_.multiplier, derived = std::max(1.0, std::floor(exact + 0.5));
  const time_limit judged{"the derived limit", derived,
                          std::max({derived + 1, std::floor(exact * p_.safety_margin + 0.5),
                                    exact * p_.safety_margin})};
  const std::string package_name = std::get<0>(GetParam()) + "/" + std::get<1>(GetParam());
  std::cout << package_name << ": slowest accepted figure " << slowest << " s, time limit " << p_.time_limit
            << " s (" << given.name << ")";
  if (legacy) std::cout << " and " << derived << " s (derived)";
  std::cout << "\n";
  // A judge of the 2025-09 layout applies the time limit it is given.
  std::vector<time_limit> limits = {given};
  if (legacy) limits.push_back(judged);
  double cap = 0;
  for (const time_limit& limit : limits) cap = std::max(cap, limit.margin * 1.05 + 0.05);
  const std::map<std::string, std::string> rules =
      legacy || !fs::exists(p_.root / "submissions" / "submissions.yaml")
          ? std::map<std::string, std::string>{}
          : yaml_entries(slurp(p_.root / "submissions" / "submissions.yaml"), "submissions.yaml");

  for (const auto& [folder, name, program] : submissions) {
    if (program.empty()) continue;
    const std::string path = folder + "/" + name + ".cpp";
    // The 2025-09 rule: submissions.yaml's, else its folder's.
    submission_rule rule = default_rules().at(folder);
    if (rules.count(path + ":permitted")) rule.permitted = yaml_list(rules.at(path + ":permitted"));
    if (rules.count(path + ":required")) rule.required = yaml_list(rules.at(path + ":required"));
    const bool bounds_limit = rule.required == std::vector<std::string>{"TLE"};
    // Tests in judge order until every limit has its verdict, and for a
    // time-out one run past each margin, as a judge that checks the margin
    // (running with the limit times the margin) would find.
    std::vector<run_outcome>& done = runs[name];
    for (const time_limit& limit : limits) {
      std::string verdict, on;
      bool beyond = false, met = false;
      for (std::size_t k = 0; k < p_.tests.size(); ++k) {
        if (k == done.size()) done.push_back(run_on(program, output_validator, p_.tests[k], cap));
        const std::string f = folder_under(done[k], limit);
        const std::string test = p_.tests[k].parent_path().filename().string() + "/" + p_.tests[k].filename().string();
        if (!legacy) {
          const std::string code = code_of(f);
          EXPECT_TRUE(contains(rule.permitted, code))
              << "submissions/" << path << " got " << code << " on " << test << " under " << limit.name;
          met = met || contains(rule.required, code);
        }
        if (f.empty()) continue;
        if (verdict.empty()) {
          verdict = f;
          on = test;
        }
        beyond = beyond || done[k].stopped || done[k].cpu > limit.margin;
        if (legacy && (verdict != "time_limit_exceeded" || beyond || folder != "time_limit_exceeded")) break;
        if (!legacy && met && (beyond || !bounds_limit)) break;
      }
      if ((legacy ? folder == "time_limit_exceeded" && verdict == folder : bounds_limit && met)) {
        EXPECT_TRUE(beyond) << "submissions/" << path << " times out on " << on << " under " << limit.name
                            << " but no test takes it past the margin, " << limit.margin << " s";
      }
      if (verdict.empty()) verdict = "accepted";
      std::cout << package_name << ": submissions/" << path << " under " << limit.name << ": " << verdict
                << (on.empty() ? "" : " first on " + on) << "\n";
      if (legacy) {
        EXPECT_EQ(verdict, folder) << "submissions/" << path << " got " << verdict << " under " << limit.name
                                   << (on.empty() ? "" : " on " + on);
      } else {
        EXPECT_TRUE(rule.required.empty() || met)
            << "submissions/" << path << " got none of " << testing::PrintToString(rule.required) << " under "
            << limit.name;
      }
    }
  }
}

// The limit against the manifest's figures, with the arithmetic alone: the
// 2025-09 inference rule with the room on top (every submission that may
// not time out at most limit / (ac_to_time_limit x room), every required
// time-out still running at limit x time_limit_to_tle x room), and a legacy
// judge that derives its limit from the slowest accepted figure, on a
// machine `room` times slower, as fast, or `room` times faster: it derives
// the limit on this one, and on every one no wrong answer runs past its
// limit and every time-out runs past its margin check (the larger of its
// limit plus a second and the exact product times time_safety_margin,
// rounded).
TEST_P(package_test, time_limit_holds_the_recorded_figures_with_room) {
  const runner::task_manifest m = manifest_of(std::get<1>(GetParam()));
  const figures f = figures_of(m);
  ASSERT_FALSE(f.seconds.empty()) << m.path << " records no figures";
  const double room = 1.25, limit = p_.time_limit;
  const bool legacy = p_.layout == layout_kind::legacy;
  const std::map<std::string, std::string> rules =
      legacy || !fs::exists(p_.root / "submissions" / "submissions.yaml")
          ? std::map<std::string, std::string>{}
          : yaml_entries(slurp(p_.root / "submissions" / "submissions.yaml"), "submissions.yaml");
  double slowest_accepted = 0;
  if (legacy) {
    for (const fs::path& s : sorted_entries(p_.root / "submissions" / "accepted")) {
      slowest_accepted = std::max(slowest_accepted, f.seconds.at(s.stem().string()));
    }
    ASSERT_GT(slowest_accepted, 0);
  }
  for (const std::string& folder : submission_folders(p_.layout)) {
    for (const fs::path& s : sorted_entries(p_.root / "submissions" / folder)) {
      const std::string name = s.stem().string(), path = folder + "/" + name + ".cpp";
      const bool untimed = f.untimed.count(name) != 0;
      if (!legacy) {
        // Out of the inference: by its own entry, or by its folder's when no
        // rule of its own brings it back.
        const std::string own = value_of(rules, path + ":use_for_time_limit");
        const bool own_rule = rules.count(path + ":permitted") || rules.count(path + ":required");
        const bool out = own == "false" ||
                         (own.empty() && !own_rule && value_of(rules, folder + ":use_for_time_limit") == "false");
        EXPECT_EQ(out, untimed) << path;
      }
      if (untimed) continue;
      submission_rule rule = default_rules().at(folder);
      if (rules.count(path + ":permitted")) rule.permitted = yaml_list(rules.at(path + ":permitted"));
      if (rules.count(path + ":required")) rule.required = yaml_list(rules.at(path + ":required"));
      const bool bounds_below = legacy ? folder != "time_limit_exceeded" : !contains(rule.permitted, "TLE");
      const bool bounds_above = legacy ? folder == "time_limit_exceeded" : rule.required == std::vector<std::string>{"TLE"};
      if (!bounds_below && !bounds_above) continue;
      ASSERT_TRUE(f.seconds.count(name)) << m.path << " has no figure of " << name;
      const double t = f.seconds.at(name);
      if (!legacy) {
        if (bounds_below) {
          EXPECT_LE(t * p_.multiplier * room, limit + 1e-9) << path << ": " << t << " s recorded";
        } else {
          EXPECT_GE(t, limit * p_.safety_margin * room - 1e-9) << path << ": " << t << " s recorded";
        }
        continue;
      }
      for (const double speed : {1 / room, 1.0, room}) {
        const double exact = speed * slowest_accepted * p_.multiplier;
        const double derived = std::max(1.0, std::floor(exact + 0.5));
        if (speed == 1.0) {
          EXPECT_EQ(derived, limit) << "a judge deriving the limit from " << slowest_accepted << " s";
        }
        if (bounds_below) {
          EXPECT_LE(speed * t, derived) << path << " at " << speed << " x the recorded machine's times";
        } else {
          const double margin = std::max({derived + 1, std::floor(exact * p_.safety_margin + 0.5)});
          EXPECT_GT(speed * t, margin) << path << " at " << speed << " x the recorded machine's times";
        }
      }
    }
  }
}

std::vector<std::string> package_names() {
  std::vector<std::string> names;
  std::istringstream list(PACKAGES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(all, package_test,
                         testing::Combine(testing::Values("legacy", "2025-09"), testing::ValuesIn(package_names())),
                         [](const testing::TestParamInfo<package_param>& param) {
                           std::string layout = std::get<0>(param.param);
                           layout.erase(std::remove(layout.begin(), layout.end(), '-'), layout.end());
                           return "v" + layout + "_" + std::get<1>(param.param);
                         });

// Every file of a package, by its path inside, with its bytes and mode.
std::map<std::string, std::pair<std::string, fs::perms>> files_of(const fs::path& root) {
  std::map<std::string, std::pair<std::string, fs::perms>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) {
      files[fs::relative(e.path(), root).string()] = {slurp(e.path()), e.status().permissions()};
    }
  }
  return files;
}

// A problem of problems.yaml.
struct contest_problem {
  std::string id, label, name;
};

// problems.yaml: a list of maps, each opened by its "- id:" line.
std::vector<contest_problem> contest_problems(const fs::path& file) {
  std::vector<contest_problem> problems;
  const std::regex entry("(- |  )([a-z-]+): (.*)");
  std::istringstream in(slurp(file));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, entry) || (m[1] == "  " && problems.empty())) {
      ADD_FAILURE() << file << ": not a line of a list of maps: " << line;
      continue;
    }
    if (m[1] == "- ") problems.emplace_back();
    if (m[2] == "id") problems.back().id = m[3];
    if (m[2] == "label") problems.back().label = m[3];
    if (m[2] == "name") problems.back().name = unquoted(m[3]);
  }
  return problems;
}

// The lines of a page of the booklet or of a statement that are not blank,
// its number, the last, apart: the page's number must be `number`.
std::vector<std::string> page_lines(const std::string& page, std::size_t number, const std::string& where) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(page)) {
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  }
  if (lines.empty() || lines.back() != std::to_string(number)) {
    ADD_FAILURE() << where << ": page " << number << " does not end with its number";
    return lines;
  }
  lines.pop_back();
  return lines;
}

// The booklet of the export in `dir`, one layout's folder, against what
// the export's other files say: on the cover contest.yaml's name and a row
// per problem of problems.yaml, in order, with the limits its package
// states, and nothing else; then each statement from a page of its own
// that opens with "Problem L" and its name, in label order, with every
// line its own PDF has, samples and all, in order; every page numbered.
void expect_booklet(const fs::path& dir, layout_kind layout) {
  const fs::path booklet = dir / "contest.pdf";
  SCOPED_TRACE(booklet.string());
  ASSERT_TRUE(fs::is_regular_file(booklet));
  const std::string bytes = slurp(booklet);
  for (const char* key : {"/CreationDate", "/ModDate", "/ID [", "PTEX."}) {
    EXPECT_EQ(bytes.find(key), std::string::npos) << "the booklet holds " << key;
  }
  const std::vector<contest_problem> problems = contest_problems(dir / "problems.yaml");
  ASSERT_FALSE(problems.empty());
  const std::vector<std::string> pages = pdf_pages(booklet);
  ASSERT_GT(pages.size(), problems.size()) << "a cover and a page at least per statement";

  std::vector<std::string> cover = {
      value_of(yaml_entries(slurp(dir / "contest.yaml"), "contest.yaml"), "name"),
      "Problem Name Time limit Memory limit"};
  for (std::size_t k = 0; k < problems.size(); ++k) {
    const contest_problem& p = problems[k];
    EXPECT_EQ(p.label, std::string(1, static_cast<char>('A' + k))) << "labels run from A";
    const package pk = read_package(dir / p.id, layout);
    std::string time = layout == layout_kind::legacy ? slurp(dir / p.id / ".timelimit")
                                                    : value_of(pk.yaml, "limits:time_limit");
    time.erase(time.find_last_not_of('\n') + 1);
    cover.push_back(p.label + " " + p.name + " " + time + " s " + value_of(pk.yaml, "limits:memory") + " MiB");
  }
  EXPECT_EQ(page_lines(pages[0], 1, "the cover"), cover);

  // Where each statement starts: the first page after the last one's start
  // that opens with its heading.
  auto opens = [&](std::size_t page, const contest_problem& p) {
    const std::vector<std::string> lines = lines_of(pages[page]);
    return lines.size() >= 2 && lines[0] == "Problem " + p.label && lines[1] == p.name;
  };
  std::vector<std::size_t> starts;
  for (std::size_t k = 0, page = 1; k < problems.size(); ++k, ++page) {
    while (page < pages.size() && !opens(page, problems[k])) ++page;
    ASSERT_LT(page, pages.size()) << "no page opens with problem " << problems[k].label << "'s heading";
    starts.push_back(page);
  }
  EXPECT_EQ(starts[0], 1u) << "the first statement starts after the cover";
  starts.push_back(pages.size());
  for (std::size_t k = 0; k < problems.size(); ++k) {
    const contest_problem& p = problems[k];
    std::vector<std::string> shown;
    for (std::size_t page = starts[k]; page < starts[k + 1]; ++page) {
      const std::vector<std::string> lines = page_lines(pages[page], page + 1, "the booklet");
      shown.insert(shown.end(), lines.begin(), lines.end());
    }
    const fs::path own = statement_pdf(read_package(dir / p.id, layout));
    std::vector<std::string> expected = {"Problem " + p.label};
    const std::vector<std::string> own_pages = pdf_pages(own);
    for (std::size_t page = 0; page < own_pages.size(); ++page) {
      const std::vector<std::string> lines = page_lines(own_pages[page], page + 1, own.string());
      expected.insert(expected.end(), lines.begin(), lines.end());
    }
    EXPECT_GT(expected.size(), 3u) << own << " shows next to nothing";
    EXPECT_EQ(shown, expected) << "problem " << p.label << " against " << own;
  }
}

TEST(package_export, booklet_shows_every_statement) {
  expect_booklet(packages / "legacy", layout_kind::legacy);
  expect_booklet(packages / "2025-09", layout_kind::current);
  EXPECT_TRUE(slurp(packages / "legacy" / "contest.pdf") == slurp(packages / "2025-09" / "contest.pdf"))
      << "the two layouts' booklets differ";
}

TEST(package_export, writes_the_same_bytes_every_time) {
  temp_dir again("package-again");
  const run_result r = run_program(program_path("runner"),
                                   {"--tasks", TASKS_DIR, "--no-build", "--package", again.path.string(),
                                    "root_report", "mex_scan"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(sorted_entries(again.path).size(), 2u) << "a folder per layout";
  for (const char* layout : {"legacy", "2025-09"}) {
    const fs::path first_dir = packages / layout, second_dir = again.path / layout;
    // Two folders, their zips, contest.yaml, problems.yaml and contest.pdf.
    EXPECT_EQ(sorted_entries(second_dir).size(), 7u) << layout;
    EXPECT_EQ(slurp(second_dir / "contest.yaml"), slurp(first_dir / "contest.yaml")) << layout;
    const std::string problems = slurp(second_dir / "problems.yaml");
    EXPECT_NE(problems.find("- id: mexscan\n  label: A\n"), std::string::npos) << problems;
    EXPECT_NE(problems.find("- id: rootreport\n  label: B\n"), std::string::npos) << problems;
    for (const char* name : {"rootreport", "mexscan"}) {
      const auto first = files_of(first_dir / name), second = files_of(second_dir / name);
      ASSERT_FALSE(first.empty()) << "no package " << layout << "/" << name
                                  << " (the package_export fixture writes it)";
      EXPECT_EQ(first, second) << layout << "/" << name;
      EXPECT_EQ(slurp(first_dir / (std::string(name) + ".zip")), slurp(second_dir / (std::string(name) + ".zip")))
          << layout << "/" << name << ".zip";
      for (const auto& [path, file] : second) {
        EXPECT_EQ(file.second, second.begin()->second.second) << path << ": every file gets one mode";
      }
    }
  }
  // A partial export's booklet holds its tasks alone, labelled from A, and
  // another export of them writes it again byte for byte.
  expect_booklet(again.path / "legacy", layout_kind::legacy);
  expect_booklet(again.path / "2025-09", layout_kind::current);
  temp_dir once_more("package-once-more");
  const run_result legacy = run_program(program_path("runner"),
                                        {"--tasks", TASKS_DIR, "--no-build", "--package", once_more.path.string(),
                                         "--format", "legacy", "mex_scan", "root_report"});
  ASSERT_EQ(legacy.exit_code, 0) << legacy.err;
  EXPECT_TRUE(slurp(once_more.path / "contest.pdf") == slurp(again.path / "legacy" / "contest.pdf"))
      << "two exports' booklets differ";
  // The uuid stays with the task from one export to the next, and tells
  // tasks apart.
  const std::string uuid = "uuid: ";
  const std::string mex = slurp(again.path / "2025-09" / "mexscan" / "problem.yaml");
  const std::string root = slurp(again.path / "2025-09" / "rootreport" / "problem.yaml");
  ASSERT_NE(mex.find(uuid), std::string::npos);
  EXPECT_NE(mex.substr(mex.find(uuid), 42), root.substr(root.find(uuid), 42));
}

}  // namespace
