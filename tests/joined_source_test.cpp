// The joiner of a program's sources (tools/runner/task/joined_source.h), on a
// small program written to a scratch folder: what goes in, in which order,
// once, and what a missing include says. The package test compiles every
// real program's joined file with the judges' commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "task/joined_source.h"
#include "process.h"

namespace fs = std::filesystem;

namespace {

using proc::temp_dir;
using proc::write_file;

// Each test gets its own scratch folder with `bin` and `lib` in it. A test writes its program with
// file(), records it with sources() in bin/sources/prog.txt, and only then calls join(), which is
// given `bin` and the name `prog`.
class JoinedSource : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path / "bin" / "sources");
    fs::create_directories(dir_.path / "lib");
  }
  void file(const std::string& path, const std::string& text) { write_file(dir_.path / path, text); }
  void sources(const std::string& text) { file("bin/sources/prog.txt", text); }
  runner::joined_source join() { return runner::join_sources(dir_.path / "bin", "prog"); }

  temp_dir dir_{"joined-source-test"};
};

TEST_F(JoinedSource, IncludesOnceInPlaceThenTheUnitsOfTheHeaders) {
  file("lib/a.h", "#pragma once\n#include \"b.h\"\nint a();\n");
  file("lib/b.h", "  #  pragma once\nint b();\n");
  file("lib/a.cpp", "#include \"a.h\"\nint a() { return b(); }\n");
  file("lib/b.cpp", "#include \"b.h\"\nint b() { return 1; }\n");
  file("main.cpp", "#include <cstdio>\n# include \"a.h\"\n#include \"b.h\"\nint main() { return a(); }\n");
  sources("source " + (dir_.path / "main.cpp").string() + "\ninclude " + (dir_.path / "lib").string() + "\n");
  const runner::joined_source j = join();
  EXPECT_EQ(j.text,
            "// main.cpp\n#include <cstdio>\n// a.h\n// b.h\nint b();\nint a();\n"
            "int main() { return a(); }\n"
            "// a.cpp\nint a() { return b(); }\n"
            "// b.cpp\nint b() { return 1; }\n");
  // Three units and two headers: b.h counts once though three files include it.
  ASSERT_EQ(j.files.size(), 5u);
  EXPECT_EQ(j.files[0].filename(), "main.cpp");
  EXPECT_EQ(j.files[4].filename(), "b.cpp");
}

// The record has no `include` entry, so only the folder of main.cpp itself can lead to
// ../lib/io.h. The heading keeps the bare file name.
TEST_F(JoinedSource, RelativeIncludesResolveBesideTheIncludingFile) {
  file("lib/io.h", "int io();\n");
  fs::create_directories(dir_.path / "prog");
  file("prog/main.cpp", "#include \"../lib/io.h\"\nint main() { return io(); }\n");
  sources("source " + (dir_.path / "prog" / "main.cpp").string() + "\n");
  EXPECT_EQ(join().text, "// main.cpp\n// io.h\nint io();\nint main() { return io(); }\n");
}

TEST_F(JoinedSource, FailuresNameWhatIsMissing) {
  struct Case { std::string recorded, message; };
  file("main.cpp", "#include \"nowhere.h\"\n");
  const std::vector<Case> cases = {
      {"", "names no source"},
      {"binary x\n", "unknown entry binary"},
      {"source " + (dir_.path / "main.cpp").string() + "\n", "includes \"nowhere.h\", which is in none of its folders"},
  };
  // Each pass records anew over the same main.cpp, whose include only the last case gets as far as
  // resolving.
  for (const Case& c : cases) {
    sources(c.recorded);
    try {
      join();
      ADD_FAILURE() << "no error for " << c.recorded;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A record that is absent, unlike the empty one of the first case; only the exception's type is
  // checked.
  fs::remove(dir_.path / "bin" / "sources" / "prog.txt");
  EXPECT_THROW(join(), std::runtime_error);
}

}  // namespace
