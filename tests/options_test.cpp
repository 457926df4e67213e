// The option reader of the setter's tools (tools/protocol/options.h), on a
// small option table like the tools' own: both ways of writing a value, a
// flag, values that look like options, empty values, an option that ends
// the command line, and words that no option takes. The tools' own readings
// are tested end to end by their tests (runner_test, circle_judge_test,
// circle_interact_test).
#include "options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reads `words` (after a program name) with a flag --quick and an option
// --limit, the way the tools do, into one line per word read: "quick",
// "limit=VALUE", "word WORD", or "error MESSAGE" to end.
std::string read(std::vector<std::string> words, int first = 1) {
  words.insert(words.begin(), "tool");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  protocol::option_reader args(static_cast<int>(argv.size()), argv.data(), first);
  std::string out;
  try {
    for (std::string value; args.next();) {
      if (args.flag("--quick")) {
        out += "quick\n";
      } else if (args.value("--limit", value)) {
        out += "limit=" + value + "\n";
      } else {
        out += "word " + args.word() + "\n";
      }
    }
  } catch (const protocol::usage_error& e) {
    out += std::string("error ") + e.what() + "\n";
  }
  return out;
}

TEST(OptionReader, ReadsBothWaysOfWritingAValue) {
  struct Case { std::vector<std::string> words; std::string read; };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"--limit", "5"}, "limit=5\n"},
      {{"--limit=5"}, "limit=5\n"},
      {{"--limit=5", "--limit", "6"}, "limit=5\nlimit=6\n"},
      {{"in", "--limit", "5", "out"}, "word in\nlimit=5\nword out\n"},
      {{"--limit=a=b"}, "limit=a=b\n"},   // the first '=' ends the name
      {{"--limit="}, "limit=\n"},         // an empty value
      {{"--limit", ""}, "limit=\n"},
      {{"--limit", "--quick"}, "limit=--quick\n"},  // the second word whatever it is
      {{"--limit", "-1"}, "limit=-1\n"},
      {{"--quick", "--limit=1", "x"}, "quick\nlimit=1\nword x\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.words), c.read) << testing::PrintToString(c.words);
  }
}

TEST(OptionReader, LeavesOtherWordsToTheProgram) {
  struct Case { std::vector<std::string> words; std::string read; };
  const std::vector<Case> cases = {
      {{"--quick=1"}, "word --quick=1\n"},  // a flag takes no value
      {{"--limitx=1"}, "word --limitx=1\n"},
      {{"--limitx", "1"}, "word --limitx\nword 1\n"},
      {{"-limit=1"}, "word -limit=1\n"},
      {{"--", "--limit=1"}, "word --\nlimit=1\n"},
      {{"-"}, "word -\n"},
      {{"--Quick"}, "word --Quick\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.words), c.read) << testing::PrintToString(c.words);
  }
}

TEST(OptionReader, RefusesAValueOptionThatEndsTheLine) {
  EXPECT_EQ(read({"--limit"}), "error --limit needs a value\n");
  EXPECT_EQ(read({"in", "--quick", "--limit"}), "word in\nquick\nerror --limit needs a value\n");
  // As the last word it is refused even when `=` forms are allowed before.
  EXPECT_EQ(read({"--limit=1", "--limit"}), "limit=1\nerror --limit needs a value\n");
}

// A judge in the package's form reads its options after its three paths.
TEST(OptionReader, StartsWhereItIsTold) {
  EXPECT_EQ(read({"in", "ans", "feedback", "--limit=2", "case_sensitive"}, 4),
            "limit=2\nword case_sensitive\n");
  EXPECT_EQ(read({"in", "ans", "--limit"}, 4), "");
  EXPECT_EQ(read({"--limit", "5"}, 2), "word 5\n");
}

}  // namespace
