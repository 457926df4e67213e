// The judge packages, built and run as a contest judge does, from the files
// of the package alone.
//
// The fixture `package_export` (tests/CMakeLists.txt) has the runner write
// every task's package to PACKAGE_DIR. Each test here takes one package:
//   layout      problem.yaml, .timelimit, the statement, test names in
//               order, every submission under one of the four verdicts;
//   builds      each program folder copied alone to a scratch folder and
//               built with the judges' one command, g++ -O2 -std=gnu++20
//               -static *.cpp;
//   validates   every test through the input validator (42), and junk made
//               from the smallest test rejected (43): empty, random bytes,
//               a space or a line break added, a leading zero, junk after
//               the end, CRLF line ends, no final line break;
//   judges      every submission, samples first then the secret tests, up
//               to its first failing test, under the package's limits: CPU
//               time past .timelimit is a time-out (and a submission that
//               sits under time_limit_exceeded must be over .timelimit times
//               time_safety_margin on some test), peak memory past the
//               limit or a bad exit a run-time error; the output is judged
//               by token comparison with .ans or by the output validator's
//               protocol (input answer feedback_dir < output, 42/43; the
//               interactive one wired to the submission both ways); and the
//               verdict must be the name of the folder it sits in.
// Programs get a stack as large as the memory limit, as judges give it.
// Each package costs its builds (a few seconds per program) and its runs
// (the accepted submissions on every test, the others up to a failure).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "interact.h"
#include "process.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

const fs::path packages = PACKAGE_DIR;
const char* const verdict_folders[] = {"accepted", "wrong_answer", "time_limit_exceeded",
                                       "run_time_error"};

// The value of `key: value` at the start of a line of problem.yaml, or of
// `  key: value` under `limits:`; empty when absent.
std::string yaml_value(const std::string& yaml, const std::string& key) {
  std::smatch m;
  const std::regex line("(^|\n) *" + key + ": *([^\n]*)");
  return std::regex_search(yaml, m, line) ? m[2].str() : "";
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

struct package {
  fs::path root;
  std::string validation;  // default, custom, custom interactive
  std::vector<std::string> validator_flags;
  double time_limit = 0, safety_margin = 0;
  long memory_mib = 0;
  std::vector<fs::path> tests;  // the .in files, samples first
};

package read_package(const fs::path& root) {
  package p;
  p.root = root;
  const std::string yaml = slurp(root / "problem.yaml");
  p.validation = yaml_value(yaml, "validation");
  p.validator_flags = tokens(yaml_value(yaml, "validator_flags"));
  p.memory_mib = std::atol(yaml_value(yaml, "memory").c_str());
  p.safety_margin = std::atof(yaml_value(yaml, "time_safety_margin").c_str());
  p.time_limit = std::atof(slurp(root / ".timelimit").c_str());
  for (const char* group : {"sample", "secret"}) {
    for (const fs::path& f : sorted_entries(root / "data" / group)) {
      if (f.extension() == ".in") p.tests.push_back(f);
    }
  }
  return p;
}

class package_test : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Before the first child: the spawner and every program inherit it.
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    ASSERT_TRUE(fs::exists(packages / GetParam() / "problem.yaml"))
        << "no package " << (packages / GetParam()).string() << " (the package_export fixture writes it)";
    p_ = read_package(packages / GetParam());
    const rlim_t wanted = static_cast<rlim_t>(p_.memory_mib) << 20;
    if (stack.rlim_max != RLIM_INFINITY) {
      ASSERT_GE(stack.rlim_max, wanted) << "cannot raise the stack limit";
    }
    stack.rlim_cur = wanted;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &stack), 0);
  }

  // Copies `folder` alone to the scratch folder and builds it there; the
  // executable's path, or "" (with a test failure) when it does not build.
  std::string build(const fs::path& folder) {
    const fs::path copy = scratch_.path / "build" / fs::relative(folder, p_.root);
    fs::create_directories(copy);
    command cc{on_path("g++"), {"-O2", "-std=gnu++20", "-static", "-o", (copy / "program").string()}};
    for (const fs::path& f : sorted_entries(folder)) {
      EXPECT_TRUE(fs::is_regular_file(f)) << f << ": a program folder holds files only";
      fs::copy_file(f, copy / f.filename());
      if (f.extension() == ".cpp") cc.args.push_back((copy / f.filename()).string());
    }
    const limited_run r = run_limited(cc, "/dev/null", copy / "compiler.out", 300, 600);
    EXPECT_TRUE(r.end.signal == 0 && r.end.exit_code == 0)
        << folder << " does not build alone:\n" << r.end.err;
    return r.end.signal == 0 && r.end.exit_code == 0 ? (copy / "program").string() : "";
  }

  int validate(const std::string& validator, const std::string& text, std::string& message) {
    const fs::path input = scratch_.path / "candidate.in";
    write_file(input, text);
    const limited_run r = run_limited({validator, {}}, input, scratch_.path / "validator.out", 60, 120);
    message = r.end.err;
    return r.end.signal == 0 ? r.end.exit_code : -r.end.signal;
  }

  // The verdict folder that `program` earns on test `in` ("" when it passes
  // it), and for a time-out whether it ran past the limit times the safety
  // margin too. A judge error is a test failure, reported as "judge error".
  struct judged {
    std::string folder;
    bool beyond_margin = false;
  };
  judged judge_one(const std::string& program, const std::string& output_validator,
                   const fs::path& in) {
    const fs::path ans = fs::path(in).replace_extension(".ans");
    const fs::path feedback = scratch_.path / "feedback";
    fs::remove_all(feedback);
    fs::create_directories(feedback);
    const double cpu_limit = p_.time_limit * p_.safety_margin;
    process_end end;
    bool killed = false;
    int judge_status = -1;
    std::string judge_err;
    if (p_.validation == "custom interactive") {
      command judge{output_validator, {in.string(), ans.string(), feedback.string()}};
      judge.args.insert(judge.args.end(), p_.validator_flags.begin(), p_.validator_flags.end());
      const interaction i =
          interact({program, {}}, judge, 2 * cpu_limit + 1, verdict_channel::exit_status,
                   {.memory_mib = p_.memory_mib});
      end = i.program;
      killed = i.timed_out;
      judge_status = i.judge.signal == 0 ? i.judge.exit_code : -1;
      judge_err = i.judge.err;
    } else {
      const fs::path out = scratch_.path / "program.out";
      const limited_run r =
          run_limited({program, {}}, in, out, cpu_limit, 2 * cpu_limit + 1, {.memory_mib = p_.memory_mib});
      end = r.end;
      killed = r.wall_killed;
      if (end.signal == 0 && end.exit_code == 0 && end.cpu_seconds <= p_.time_limit) {
        if (p_.validation == "default") {
          judge_status = tokens(slurp(out)) == tokens(slurp(ans)) ? 42 : 43;
        } else {
          const limited_run v = run_limited({output_validator, {in.string(), ans.string(), feedback.string()}},
                                            out, scratch_.path / "validator.out", 60, 120);
          judge_status = v.end.signal == 0 ? v.end.exit_code : -1;
          judge_err = v.end.err;
        }
      }
    }
    if (killed || end.cpu_seconds > p_.time_limit) {
      return {"time_limit_exceeded", killed || end.cpu_seconds > cpu_limit || end.signal == SIGXCPU};
    }
    if (p_.validation == "custom interactive" && judge_status == 43) return {"wrong_answer"};
    if (end.peak_kib > p_.memory_mib * 1024 || end.signal != 0 || end.exit_code != 0) {
      return {"run_time_error"};
    }
    if (judge_status == 42) return {""};
    if (judge_status == 43) return {"wrong_answer"};
    ADD_FAILURE() << program << " on " << in << ": the output validator exited " << judge_status
                  << ": " << judge_err;
    return {"judge error"};
  }

  package p_;
  temp_dir scratch_{"package-test"};
};

TEST_P(package_test, layout) {
  EXPECT_TRUE(std::regex_match(GetParam(), std::regex("[a-z0-9]+")));
  const std::string yaml = slurp(p_.root / "problem.yaml");
  for (const char* key : {"source", "license", "validation", "memory", "time_multiplier",
                          "time_safety_margin"}) {
    EXPECT_NE(yaml_value(yaml, key), "") << "problem.yaml has no " << key;
  }
  EXPECT_TRUE(p_.validation == "default" || p_.validation == "custom" ||
              p_.validation == "custom interactive")
      << p_.validation;
  EXPECT_GT(p_.time_limit, 0);
  EXPECT_GT(p_.memory_mib, 0);
  EXPECT_GE(p_.safety_margin, 1);

  const std::string tex = slurp(p_.root / "problem_statement" / "problem.en.tex");
  for (const char* part : {"\\problemname{", "\\section*{Input}", "\\section*{Output}"}) {
    EXPECT_NE(tex.find(part), std::string::npos) << "the statement has no " << part;
  }
  const std::vector<fs::path> samples = sorted_entries(p_.root / "data" / "sample");
  if (p_.validation != "custom interactive") {
    EXPECT_FALSE(samples.empty()) << "a batch task shows samples";
    for (const fs::path& f : samples) {
      EXPECT_NE(tex.find("\\begin{verbatim}\n" + slurp(f) + "\\end{verbatim}"), std::string::npos)
          << f << " is not shown in the statement";
    }
  }
  const std::regex name("[a-zA-Z0-9][a-zA-Z0-9_.-]*[a-zA-Z0-9]");
  std::size_t secret = 0;
  for (const char* group : {"sample", "secret"}) {
    for (const fs::path& f : sorted_entries(p_.root / "data" / group)) {
      EXPECT_TRUE(std::regex_match(f.stem().string(), name)) << f;
      EXPECT_TRUE(f.extension() == ".in" || f.extension() == ".ans") << f;
      if (f.extension() == ".in") {
        EXPECT_TRUE(fs::exists(fs::path(f).replace_extension(".ans"))) << f << " has no .ans";
        secret += std::string(group) == "secret";
      }
    }
  }
  EXPECT_GT(secret, 0u);

  std::vector<std::string> present;
  for (const fs::path& f : sorted_entries(p_.root / "submissions")) present.push_back(f.filename());
  for (const std::string& folder : present) {
    EXPECT_NE(std::find(std::begin(verdict_folders), std::end(verdict_folders), folder),
              std::end(verdict_folders))
        << "submissions/" << folder << " is not a verdict";
  }
  EXPECT_FALSE(sorted_entries(p_.root / "submissions" / "accepted").empty());
  EXPECT_EQ(sorted_entries(p_.root / "input_validators").size(), 1u);
  EXPECT_EQ(sorted_entries(p_.root / "output_validators").size(), p_.validation == "default" ? 0u : 1u);
}

TEST_P(package_test, builds_validates_and_judges_as_a_judge_does) {
  const std::vector<fs::path> validators = sorted_entries(p_.root / "input_validators");
  ASSERT_EQ(validators.size(), 1u);
  const std::string validator = build(validators[0]);
  std::string output_validator;
  if (p_.validation != "default") {
    const std::vector<fs::path> ov = sorted_entries(p_.root / "output_validators");
    ASSERT_EQ(ov.size(), 1u);
    output_validator = build(ov[0]);
    ASSERT_NE(output_validator, "");
  }
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> submissions;
  for (const char* folder : verdict_folders) {
    for (const fs::path& s : sorted_entries(p_.root / "submissions" / folder)) {
      submissions[folder].push_back({s.filename(), build(s)});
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

  for (const auto& [folder, programs] : submissions) {
    for (const auto& [name, program] : programs) {
      if (program.empty()) continue;
      // The verdict is the first failing test's. A time-out within the
      // safety margin goes on, as a judge that checks the margin (running
      // with the limit times the margin) would, to find one beyond it.
      std::string verdict, on;
      bool beyond_margin = false;
      for (const fs::path& t : p_.tests) {
        const judged j = judge_one(program, output_validator, t);
        if (j.folder.empty()) continue;
        if (verdict.empty()) {
          verdict = j.folder;
          on = t.string();
        }
        beyond_margin = j.beyond_margin;
        if (j.folder != "time_limit_exceeded" || j.beyond_margin || folder != "time_limit_exceeded") break;
      }
      if (folder == "time_limit_exceeded" && verdict == folder) {
        EXPECT_TRUE(beyond_margin) << "submissions/" << folder << "/" << name << " times out on " << on
                                   << " but no test takes it past the limit times the safety margin";
      }
      if (verdict.empty()) verdict = "accepted";
      std::cout << GetParam() << ": submissions/" << folder << "/" << name << ": " << verdict
                << (on.empty() ? "" : " on " + fs::path(on).parent_path().filename().string() + "/" +
                                          fs::path(on).filename().string())
                << "\n";
      EXPECT_EQ(verdict, folder) << "submissions/" << folder << "/" << name << " got " << verdict
                                 << (on.empty() ? "" : " on " + on);
    }
  }
}

std::vector<std::string> package_names() {
  std::vector<std::string> names;
  std::istringstream list(PACKAGES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(all, package_test, testing::ValuesIn(package_names()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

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

TEST(package_export, writes_the_same_bytes_every_time) {
  temp_dir again("package-again");
  const run_result r = run_program(program_path("runner"),
                                   {"--tasks", TASKS_DIR, "--package", again.path.string(),
                                    "root_report", "mex_scan"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(sorted_entries(again.path).size(), 2u);
  for (const char* name : {"rootreport", "mexscan"}) {
    const auto first = files_of(packages / name), second = files_of(again.path / name);
    ASSERT_FALSE(first.empty()) << "no package " << name << " (the package_export fixture writes it)";
    EXPECT_EQ(first, second) << name;
    for (const auto& [path, file] : second) {
      EXPECT_EQ(file.second, second.begin()->second.second) << path << ": every file gets one mode";
    }
  }
}

}  // namespace
