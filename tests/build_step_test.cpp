// The runner's build step end to end, on a build folder of its own: a tiny
// CMake project (a mex_scan program and a generator, written here, the
// build's mex_scan validator copied in, with the
// targets file and the sources file the real build writes) configured in a
// temporary folder, and the runner verifying a mex_scan task from it. The
// runner rebuilds a changed program before it runs it, stops on a source
// that does not compile with its first error, warns of a stale binary under
// --no-build, says so when a bin folder is in no build folder, configures
// again for a target added since, and runs itself anew when the build
// replaced it (a copy of the runner, remade from a stand-in for its checks).
//
// One configure (about a second) and a few builds of two small files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "process.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The task's answer from its definition: the values ascending with the
// last moved to the front, the MEX of each prefix, and the MEX of those.
// ANSWER is where a test breaks it.
const char* kMexSource = R"(#include <algorithm>
#include <iostream>
#include <set>
#include <vector>
int main() {
  long n = 0;
  std::cin >> n;
  std::vector<long> v(n);
  for (long& x : v) std::cin >> x;
  std::sort(v.begin(), v.end());
  if (n > 0) std::rotate(v.begin(), v.end() - 1, v.end());
  std::set<long> seen, mexes;
  long mex = 0;
  for (long x : v) {
    seen.insert(x);
    while (seen.count(mex) != 0) ++mex;
    mexes.insert(mex);
  }
  long answer = 0;
  while (mexes.count(answer) != 0) ++answer;
  std::cout << ANSWER << "\n";
}
)";

// tiny_gen N: the sequence 0, 1, ..., N - 1 in the format's layout.
const char* kGenSource = R"(#include <cstdlib>
#include <iostream>
int main(int, char** argv) {
  const int n = std::atoi(argv[1]);
  std::cout << n << "\n";
  for (int i = 0; i < n; ++i) std::cout << i << (i + 1 < n ? " " : "");
  std::cout << "\n";
}
)";

class BuildStep : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SANDBOX();  // the runner sandboxes its programs
    program("mex_scan", "answer");
    write(project_ / "tiny_gen.cpp", kGenSource);
    write(project_ / "check.cpp", "// stands for the checks built into the runner\n");
    cmake_lists({"mex_scan"});
    write(tasks_ / "mex_scan" / "task.txt",
          "time_limit 2\nmemory_limit 64\nformat sequence\nno_time_window a tiny set\n"
          "program mex_scan\ntest tiny_gen 3\nsample\ntest tiny_gen 5\n");
    const run_result r = run_program(CMAKE_COMMAND, {"-S", project_.string(), "-B", build_.string(),
                                                     "-DCMAKE_BUILD_TYPE=Release"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }

  // PROGRAM.cpp, printing `answer` (an expression).
  void program(const std::string& name, const std::string& answer) {
    std::string text = kMexSource;
    text.replace(text.find("ANSWER"), 6, answer);
    write(project_ / (name + ".cpp"), text);
  }

  // The project: `programs` (each from its own source) and tiny_gen, and
  // the copy of the runner that `runner` makes whenever check.cpp changes;
  // the files the real build writes beside its bin folder: targets.txt
  // and the sources of each program and of the runner.
  void cmake_lists(const std::vector<std::string>& programs) {
    std::string text = "cmake_minimum_required(VERSION 3.20)\nproject(tiny LANGUAGES CXX)\n"
                       "set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)\n"
                       "set(bin ${CMAKE_BINARY_DIR}/bin)\n"
                       "add_executable(tiny_gen tiny_gen.cpp)\n"
                       "add_custom_command(OUTPUT ${bin}/runner COMMAND rm -f ${bin}/runner\n"
                       "  COMMAND cp " + program_path("runner") + " ${bin}/runner DEPENDS check.cpp)\n"
                       "add_custom_target(runner DEPENDS ${bin}/runner)\n"
                       "add_custom_command(OUTPUT ${bin}/mex_scan_validator\n"
                       "  COMMAND cp " + program_path("mex_scan_validator") + " ${bin}/mex_scan_validator)\n"
                       "add_custom_target(mex_scan_validator DEPENDS ${bin}/mex_scan_validator)\n"
                       "file(WRITE ${bin}/sources/runner.txt \"source ${CMAKE_SOURCE_DIR}/check.cpp\\n\")\n";
    std::string targets = "runner\\ntiny_gen generator\\nmex_scan_validator tool\\n";
    for (const std::string& p : programs) {
      text += "add_executable(" + p + " " + p + ".cpp)\n"
              "file(WRITE ${bin}/sources/" + p + ".txt \"source ${CMAKE_SOURCE_DIR}/" + p + ".cpp\\n\")\n";
      targets += p + " program\\n";
    }
    write(project_ / "CMakeLists.txt", text + "file(WRITE ${bin}/targets.txt \"" + targets + "\")\n");
  }

  run_result runner(std::vector<std::string> args, const std::string& binary = program_path("runner")) {
    std::vector<std::string> all = {"--tasks", tasks_.string(), "--bin", bin_.string(), "--report",
                                    (scratch_.path / "report").string(), "--no-cache", "--jobs", "2", "mex_scan",
                                    "--quick"};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(binary, all);
  }

  const proc::temp_dir scratch_{"build_step_test"};
  const fs::path project_ = scratch_.path / "project", build_ = project_ / "build", bin_ = build_ / "bin",
                 tasks_ = scratch_.path / "tasks";
};

TEST_F(BuildStep, RebuildsWhatItRunsAndStopsOnTheFirstError) {
  run_result r = runner({});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.rfind("building 3 targets for mex_scan ...\n", 0), 0u) << r.err;
  EXPECT_NE(r.out.find("every run got its expected verdict"), std::string::npos) << r.out;

  // A wrong answer is rebuilt before it runs, and judged.
  program("mex_scan", "answer + 1");
  r = runner({});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("mex_scan/01 mex_scan: WA, expected OK"), std::string::npos) << r.out;

  // A source that does not compile stops the run before anything runs,
  // with the compiler's first error and the target; the build's output
  // stays out of sight.
  program("mex_scan", "answer +");
  r = runner({});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  const std::string error = "runner: the build failed: " + (project_ / "mex_scan.cpp").string() + ":21:";
  EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" error: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(target mex_scan); the whole output: cmake --build "), std::string::npos) << r.err;
  EXPECT_EQ(count(r.err, "\n"), 2u) << r.err;  // the progress line and the error

  // --no-build runs the binary as it is (the wrong answer's), naming the
  // source that is newer.
  r = runner({"--no-build"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_EQ(r.err.rfind("runner: mex_scan (" + (bin_ / "mex_scan").string() + ") is older than its source " +
                            (project_ / "mex_scan.cpp").string() + "; cmake --build ",
                        0),
            0u)
      << r.err;
  EXPECT_NE(r.out.find("mex_scan/01 mex_scan: WA, expected OK"), std::string::npos) << r.out;

  // A copy of the bin folder is in no build folder: nothing is built, and
  // it says so once.
  const fs::path copy = scratch_.path / "copy" / "bin";
  fs::create_directories(copy);
  fs::copy(bin_, copy, fs::copy_options::recursive);
  std::vector<std::string> args = {"--tasks", tasks_.string(), "--bin", copy.string(), "--report",
                                   (scratch_.path / "report").string(), "--no-cache", "--quick"};
  r = run_program(program_path("runner"), args);
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_EQ(count(r.err, "is in no build folder (no CMakeCache.txt beside it): nothing is built\n"), 1u) << r.err;
}

// A program added to the build and the manifest at once is in no targets
// file until CMake configures again, which the runner has it do.
TEST_F(BuildStep, ConfiguresAgainForATargetAddedSince) {
  program("mex_scan_copy", "answer");
  cmake_lists({"mex_scan", "mex_scan_copy"});
  std::ofstream(tasks_ / "mex_scan" / "task.txt", std::ios::app) << "program mex_scan_copy\n";
  const run_result r = runner({});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.rfind("building 4 targets for mex_scan ...\n", 0), 0u) << r.err;
  EXPECT_NE(r.out.find("mex_scan  mex_scan_copy  2/2"), std::string::npos) << r.out;
}

// A runner in the bin folder and older than its checks' sources is built
// with the rest; the build replaced it, so it runs the new one, which
// builds nothing.
TEST_F(BuildStep, ARunnerOlderThanItsChecksRunsTheNewOne) {
  run_result r = run_program(CMAKE_COMMAND, {"--build", build_.string(), "--target", "runner"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  r = runner({}, (bin_ / "runner").string());
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(count(r.err, "the build replaced"), 0u) << r.err;

  write(project_ / "check.cpp", "// a check changed\n");
  r = runner({}, (bin_ / "runner").string());
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.rfind("building 4 targets for mex_scan ...\nrunner: the build replaced " +
                            fs::proximate(bin_ / "runner").string() + "; running the new one\n",
                        0),
            0u)
      << r.err;
  EXPECT_EQ(count(r.err, "building"), 1u) << r.err;
  EXPECT_EQ(count(r.out, "every run got its expected verdict"), 1u) << r.out;
}

}  // namespace
