// The README's checked examples, run as a reader would run them. A fenced
// block right after a line `<!-- checked -->` whose first line is
// `$ COMMAND` is an example: each `$ ` line is a command, the lines up to
// the next one are what it prints (standard output and error together, as
// a terminal shows them). Each example runs in a fresh folder of its own,
// under bash, with `build/bin` there standing for the build's bin folder
// (which is also on PATH), so the commands read as from the repository's
// top; whatever else a command reads, the example must create. A mismatch
// fails with a line diff of the masked texts, expected `-`, got `+`.
//
// Masked on both sides, as what varies from run to run: a figure followed
// by " s" (a time), a figure followed by " MiB" (a peak), and the value of a
// `..._seconds` line (interact's timings); on a line with a mask, each run
// of two spaces or more becomes two, since a figure's width moves the
// columns after it.
//
// Time: the examples' own (a second or two in all); the parsing and diff
// are linear and quadratic in a block's lines.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

struct step {
  std::string command;   // after the "$ "
  std::string expected;  // its lines, each ending in '\n'
};

struct example {
  int line = 0;  // the README line of the block's first command
  std::vector<step> steps;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The checked examples of a README text. A mark that a block of commands
// does not follow fails the test: a mark that checks nothing is a fault.
std::vector<example> checked_examples(const std::string& readme) {
  const std::vector<std::string> lines = lines_of(readme);
  std::vector<example> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "<!-- checked -->") continue;
    if (i + 2 >= lines.size() || lines[i + 1].rfind("```", 0) != 0 || lines[i + 2].rfind("$ ", 0) != 0) {
      ADD_FAILURE() << "README line " << i + 1 << ": a checked mark without a fenced block of commands after it";
      continue;
    }
    example e;
    e.line = static_cast<int>(i) + 3;
    std::size_t j = i + 2;
    for (; j < lines.size() && lines[j].rfind("```", 0) != 0; ++j) {
      if (lines[j].rfind("$ ", 0) == 0) {
        e.steps.push_back({lines[j].substr(2), ""});
      } else {
        e.steps.back().expected += lines[j] + "\n";
      }
    }
    if (j == lines.size()) ADD_FAILURE() << "README line " << e.line << ": the block does not end";
    found.push_back(e);
    i = j;
  }
  return found;
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The line with each figure followed by " s" or " MiB" (and no more of a
// word) as "~".
std::string masked_figures(const std::string& line) {
  auto digit = [&](std::size_t k) { return k < line.size() && std::isdigit(static_cast<unsigned char>(line[k])); };
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!digit(i) || (i > 0 && digit(i - 1))) {
      out += line[i++];
      continue;
    }
    std::size_t j = i;
    while (digit(j)) ++j;
    if (j < line.size() && line[j] == '.' && digit(j + 1)) {
      for (++j; digit(j);) ++j;
    }
    bool unit = false;
    for (const std::string u : {" s", " MiB"}) {
      const std::size_t end = j + u.size();
      if (!unit && line.compare(j, u.size(), u) == 0 && (end == line.size() || !word_char(line[end]))) {
        out += "~" + u;
        j = end;
        unit = true;
      }
    }
    if (!unit) out.append(line, i, j - i);
    i = j;
  }
  return out;
}

std::string masked(const std::string& text) {
  std::string out;
  for (const std::string& line : lines_of(text)) {
    std::string m = line;
    // "KEY_seconds VALUE", a line of interact's report.
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    if (space != std::string::npos && key.size() > 8 && key.compare(key.size() - 8, 8, "_seconds") == 0 &&
        std::all_of(key.begin(), key.end(), word_char) && space + 1 < line.size() &&
        line.find(' ', space + 1) == std::string::npos) {
      m = key + " ~";
    }
    m = masked_figures(m);
    if (m != line) {
      std::string spaced;
      for (std::size_t k = 0; k < m.size(); ++k) {
        if (m[k] == ' ' && k + 1 < m.size() && m[k + 1] == ' ') {
          while (k + 1 < m.size() && m[k + 1] == ' ') ++k;
          spaced += "  ";
        } else {
          spaced += m[k];
        }
      }
      m = spaced;
    }
    out += m + "\n";
  }
  return out;
}

// The lines of `expected` and `got` in order, each kept line with two
// spaces before it, a dropped one with "-", an added one with "+" (a
// longest common subsequence of the lines).
std::string line_diff(const std::string& expected, const std::string& got) {
  const std::vector<std::string> a = lines_of(expected), b = lines_of(got);
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::string diff;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      diff += "  " + a[i++] + "\n";
      ++j;
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      diff += "- " + a[i++] + "\n";
    } else {
      diff += "+ " + b[j++] + "\n";
    }
  }
  return diff;
}

// Runs the example's commands in turn in a fresh folder, and fails with
// the diff of each command whose masked output differs.
void check_example(const example& e) {
  const fs::path bin = fs::path(program_path("mex_scan")).parent_path();
  char pattern[] = "/tmp/readme_example.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "build");
  fs::create_directory_symlink(bin, dir / "build" / "bin");
  for (const step& s : e.steps) {
    // A guard against an example that never ends, not a measure of it.
    const run_result r = run_program(
        "/usr/bin/timeout", {"120", "/bin/bash", "-c", "cd \"$1\" && PATH=\"$2:$PATH\" && exec 2>&1 && " + s.command,
                             "bash", dir.string(), bin.string()});
    EXPECT_NE(r.exit_code, 124) << "README line " << e.line << ": $ " << s.command << ": no end in 120 s";
    const std::string want = masked(s.expected), got = masked(r.out);
    EXPECT_TRUE(want == got) << "README line " << e.line << ": $ " << s.command << "\n"
                         << "(- the README's, + this run's, masked)\n"
                         << line_diff(want, got);
  }
  fs::remove_all(dir);
}

TEST(ReadmeExamples, EveryCheckedExamplePrintsWhatTheReadmeShows) {
  std::ifstream in(README_PATH);
  ASSERT_TRUE(in) << README_PATH;
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<example> examples = checked_examples(text.str());
  EXPECT_FALSE(examples.empty()) << "no checked example in " << README_PATH;
  for (const example& e : examples) check_example(e);
}

// The checker itself on a small README: a mark finds its block alone, an
// unmarked block and a stray mark are told apart, the files a block
// creates are there for its next command, and a wrong line fails with the
// diff that names it.
TEST(ReadmeExamples, TheCheckerFindsMarkedBlocksAndShowsADiff) {
  const std::string readme =
      "text\n"
      "```\n$ echo unmarked\nnever run\n```\n"
      "<!-- checked -->\n"
      "```\n$ printf 'a\\nb\\n' > f.txt\n$ cat f.txt; echo 1.5 s\na\nb\n9 s\n```\n"
      "<!-- checked -->\nno block\n";
  std::vector<example> found;
  EXPECT_NONFATAL_FAILURE(found = checked_examples(readme), "line 14: a checked mark without");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, 8);
  ASSERT_EQ(found[0].steps.size(), 2u);
  EXPECT_EQ(found[0].steps[1].command, "cat f.txt; echo 1.5 s");
  EXPECT_EQ(found[0].steps[1].expected, "a\nb\n9 s\n");
  check_example(found[0]);

  example wrong = found[0];
  wrong.steps[1].expected = "a\nc\n9 s\n";
  EXPECT_NONFATAL_FAILURE(check_example(wrong), "  a\n- c\n+ b\n  ~ s\n");
}

TEST(ReadmeExamples, MasksCoverWhatVariesAndNothingElse) {
  struct Case { std::string text, masked; };
  const std::vector<Case> cases = {
      {"mex_scan  0.191 s of 2  11.6 MiB of 256   notes\n", "mex_scan  ~ s of 2  ~ MiB of 256  notes\n"},
      {"took 12 s\n", "took ~ s\n"},
      {"at 3.77 s, / 1.5); 2 s; 4 MiB\n", "at ~ s, / 1.5); ~ s; ~ MiB\n"},
      {"program_wall_seconds 0.0177933\n", "program_wall_seconds ~\n"},
      // Unmasked: no unit, another unit, a word after the figure, spaces on
      // a line without a mask.
      {"error 0.000463835\n", "error 0.000463835\n"},
      {"3 1 2 3 \n", "3 1 2 3 \n"},
      {"10 sets, 3 ms, 5 MiBs\n", "10 sets, 3 ms, 5 MiBs\n"},
      {"queries_seconds\n", "queries_seconds\n"},
      {"a    b\n", "a    b\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(masked(c.text), c.masked) << c.text;
}

}  // namespace
