// How the build sees the task folders, end to end: a copy of the source
// tree, configured by CMake as the README's commands do, with one piece of
// mex_scan broken in each case, stops with one message that names the
// file and what it must hold; the tasks it registers are the folders with a
// task.txt and a check.cpp, without a list; and a check defined outside its task's
// namespace stops the compile of its registry file, naming the function.
//
// Each case copies the tree (a few MiB) and configures it: seconds each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "process.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// CMake wraps its messages: compare with every run of blanks made one space.
std::string one_line(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) {
      line += c;
    } else if (line.empty() || line.back() != ' ') {
      line += ' ';
    }
  }
  return line;
}

// `text` with every `from` made `to`. (No std::regex: GCC 12 warns inside
// it in the sanitized build.)
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class TaskFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tree_);
    for (const fs::directory_entry& e : fs::directory_iterator(SOURCE_DIR)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("build", 0) == 0 || name == ".git") continue;
      fs::copy(e.path(), tree_ / name, fs::copy_options::recursive);
    }
  }

  run_result configure() {
    return run_program(CMAKE_COMMAND, {"-S", tree_.string(), "-B", (tree_ / "b").string(),
                                       "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"});
  }

  proc::temp_dir scratch_{"task-folders-test"};
  fs::path tree_ = scratch_.path / "tree";
  fs::path task_ = tree_ / "tasks" / "mex_scan";
};

// One piece of mex_scan broken, and the message that must name it.
struct broken {
  const char* name;
  void (*apply)(const fs::path& task);
  const char* message;
};

const broken broken_pieces[] = {
    {"NoValidator", [](const fs::path& t) { fs::remove(t / "validator.cpp"); },
     "tasks/mex_scan/validator.cpp is missing: its input validator, the main of mex_scan_validator"},
    {"NoStatement", [](const fs::path& t) { fs::remove(t / "statement.tex"); },
     "tasks/mex_scan/statement.tex is missing: its statement"},
    {"NoSample",
     [](const fs::path& t) {
       write(t / "task.txt", replaced(slurp(t / "task.txt"), "\nsample\n", "\n"));
     },
     "tasks/mex_scan/task.txt: no test is marked `sample`: a judge package shows at least one test"},
    {"NoWrongSolution", [](const fs::path& t) { fs::remove(t / "wrong" / "mex_scan_sorted.cpp"); },
     "tasks/mex_scan/wrong/mex_scan_sorted.cpp is missing: the source of the wrong solution"},
};

class MissingPiece : public TaskFolders, public ::testing::WithParamInterface<broken> {};

TEST_P(MissingPiece, StopsTheConfigureNamingTheFile) {
  GetParam().apply(task_);
  const run_result r = configure();
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(one_line(r.err).find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(TaskFolders, MissingPiece, ::testing::ValuesIn(broken_pieces),
                         [](const ::testing::TestParamInfo<broken>& piece) { return std::string(piece.param.name); });

// The refused line's own message, with its line number, comes from the
// runner's parser: the build reads manifests with no reader of its own.
TEST_F(TaskFolders, TheBuildReadsTheManifestWithTheRunnersParser) {
  const std::string text = slurp(task_ / "task.txt");
  const long line = std::count(text.begin(), text.end(), '\n') + 1;
  write(task_ / "task.txt", text + "frob 1\n");
  const run_result r = configure();
  EXPECT_NE(one_line(r.err).find("tasks/mex_scan/task.txt:" + std::to_string(line) + ": unknown entry 'frob'"),
            std::string::npos)
      << r.err;
}

// A name that no target builds stops the configure at its line.
TEST_F(TaskFolders, AProgramNoTargetBuildsStopsTheConfigureAtItsLine) {
  const std::string text = slurp(task_ / "task.txt");
  const long line = std::count(text.begin(), text.end(), '\n') + 1;
  write(task_ / "task.txt", text + "program mex_unbuilt\n");
  const run_result r = configure();
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(one_line(r.err).find("tasks/mex_scan/task.txt:" + std::to_string(line) +
                                 ": its `program` line names mex_unbuilt, which no target builds"),
            std::string::npos)
      << r.err;
}

// A folder with a manifest and a check.cpp enters the registry; one without
// check.cpp builds too, with no entry: the runner gives it the default check.
TEST_F(TaskFolders, EveryFolderWithAManifestAndACheckIsRegisteredAndNoOther) {
  fs::create_directories(tree_ / "tasks" / "notes");
  write(tree_ / "tasks" / "notes" / "README", "not a task\n");
  fs::remove(task_ / "check.cpp");
  const run_result r = configure();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string registry = slurp(tree_ / "b" / "tasks" / "registry.cpp");
  std::size_t tasks = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(tree_ / "tasks")) {
    const std::string name = e.path().filename().string();
    const std::string entry = "{\"" + name + "\", tasks::" + name + "::make_check}";
    const bool checked = fs::exists(e.path() / "task.txt") && fs::exists(e.path() / "check.cpp");
    EXPECT_EQ(registry.find(entry) != std::string::npos, checked) << name;
    tasks += checked;
  }
  EXPECT_GT(tasks, 0u);
  EXPECT_EQ(registry.find("tasks::mex_scan::"), std::string::npos);
}

TEST_F(TaskFolders, ACheckOutsideItsNamespaceStopsTheCompileNamingTheFunction) {
  write(task_ / "check.cpp",
        replaced(slurp(task_ / "check.cpp"), "namespace tasks::mex_scan", "namespace tasks::mex"));
  const run_result r = configure();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The registry file's own compile command, from the build's list of them.
  const std::string commands = slurp(tree_ / "b" / "compile_commands.json");
  const std::string file = (tree_ / "b" / "tasks" / "mex_scan" / "registered_check.cpp").string();
  const std::size_t at = commands.find("\"file\": \"" + file + "\"");
  ASSERT_NE(at, std::string::npos) << commands;
  const std::size_t start = commands.rfind("\"command\": \"", at) + 12;
  std::string command = commands.substr(start, commands.find("\",\n", start) - start);
  command = replaced(replaced(command, "\\\"", "\""), "\\\\", "\\");  // JSON's escapes
  const std::size_t object = command.find(" -o ");
  ASSERT_NE(object, std::string::npos) << command;
  command.replace(object, command.find(' ', object + 4) - object, " -fsyntax-only");
  const run_result compile = run_program("/bin/sh", {"-c", "cd " + (tree_ / "b").string() + " && " + command});
  EXPECT_NE(compile.exit_code, 0);
  EXPECT_NE(compile.err.find("tasks/mex_scan/check.cpp must define the task's check as "
                             "std::unique_ptr<runner::check> tasks::mex_scan::make_check("),
            std::string::npos)
      << compile.err;
}

}  // namespace
