// queue_rows end to end: exact bytes, stderr and exit status over tables of
// scripts (edge cases, join words, truncated scripts, input out of contract),
// each table also run through the plain model; then queue_rows against the
// model on random scripts of thousands of commands.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "queue_model.h"
#include "process.h"
#include "support/process.h"
#include "support/strace.h"

namespace {

using tasks::queue_rows::queue_model_result;
using tasks::queue_rows::run_queue_model;

run_result queue_rows(const std::string& script) {
  return run_program(program_path("queue_rows"), {}, {.input = script});
}

struct Case { std::string script, out; };

void expect_runs(const Case& c) {
  run_result r = queue_rows(c.script);
  EXPECT_EQ(r.exit_code, 0) << c.script;
  EXPECT_EQ(r.out, c.out) << c.script;
  EXPECT_EQ(r.err, "") << c.script;
  queue_model_result model = run_queue_model(c.script);
  EXPECT_EQ(model.exit_code, 0) << c.script;
  EXPECT_EQ(model.out, c.out) << c.script;
}

TEST(QueueRows, Scripts) {
  const std::vector<Case> cases = {
      // The rows after each command are in the comments, queues in brackets.
      {"5 5\n10 20 30 40 50\ncut 1 2\ncut 2 1\npop\nmerge\npop\n", "10\n20\n"},
      {"0 2 push 7 pop", "7\n"},                          // one empty queue at start
      {"0 3 x push 7 pop", "7\n"},                        // join leaves one empty queue
      {"3 0 1 2 3", ""},
      {"3 -4 1 2 3 pop", ""},
      {"-3 2 push 5 pop", "5\n"},                         // n < 0 reads no values
      {"1 3 9 pop push 4 pop", "9\n4\n"},                 // push onto the empty row
      {"3 6 1 2 3 cut 1 1 cut 2 1 pop push 8 pop",        // [1][2][3], then no queue
       "1\n8\n"},
      {"4 7 1 2 3 4 cut 1 2 cut 2 2 pop push 9 pop pop",  // [1 2][3 4][] -> [2][4]
       "1\n2\n9\n"},
      {"4 8 1 2 3 4 cut 1 2 cut 2 0 push 5 pop x pop pop pop",  // [1 2][][3 4 5]
       "1\n2\n4\n5\n"},
      {"3 5 1 2 3 cut 1 -5 cut 2 99 x pop pop", "1\n2\n"},      // [][1 2 3][]
      {"3 5 1 2 3 cut 9 1 cut 9 1 push 4 pop pop", "1\n4\n"},   // a beyond: last queue
      {"2 6 1 2 cut 1 0 cut 1 1 cut 1 0 push 3 x pop", "1\n"},  // cuts of an empty queue
      {"2 4 5 6 x x pop pop", "5\n6\n"},                  // join of one queue
      {"3 4 1 2 3 cut 1 1 Push 5 pop", "1\n"},            // the 5 is a command too
      {"1 4 5 cut 1 0 push 12ab pop", "5\n"},             // 12, then the word "ab"
      {"2 5 -2147483648 2147483647 push -7 pop pop pop",
       "-2147483648\n2147483647\n-7\n"},
  };
  for (const Case& c : cases) expect_runs(c);
}

TEST(QueueRows, OtherWordsJoinAllQueues) {
  // [1][2 3], then the word and the 5 join; as push the row would be [1][2 3 5]
  // and the second pop would print 3.
  for (std::string word : {"Push", "POP", "pushx", "cuts", "Cut", "pu", "po", "popp", "p",
                           "merge", "7", "-1", "push\x01"}) {
    expect_runs({"3 6 1 2 3 cut 1 1 " + word + " 5 pop pop", "1\n2\n"});
  }
}

TEST(QueueRows, ScriptEndingEarlyJoinsOnceAndStops) {
  const std::vector<Case> cases = {
      {"3 5 1 2 3 cut 1 1", ""},
      {"3 9 1 2 3 cut 1 1 pop", "1\n"},
      {"3 9 1 2 3\ncut 1 1\n", ""},
      {"0 1", ""},
  };
  for (const Case& c : cases) expect_runs(c);
  // With m near the 32-bit limit the run ends once the script does, not after
  // two billion joins; `timeout` only guards against a hang.
  run_result r = run_program("/usr/bin/timeout",
                             {"60", program_path("queue_rows")},
                             {.input = "3 2147483647 1 2 3 cut 1 1 pop\n"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err, "");
}

TEST(QueueRows, InputOutOfContractEndsInOrder) {
  struct Bad { std::string script, out, err; };
  const std::string args = "argument missing or not a 32-bit integer\n";
  const std::vector<Bad> cases = {
      {"1 3 5 pop pop", "5\n", "command 2 (pop): the row holds no queue\n"},
      {"0 1 pop", "", "command 1 (pop): the first queue is empty\n"},
      {"1 3 5 pop x pop", "5\n", "command 3 (pop): the first queue is empty\n"},  // join: []
      {"2 4 1 2 pop cut 1 0 pop", "1\n", "command 3 (pop): the first queue is empty\n"},
      {"1 3 5 pop cut 1 1", "5\n", "command 2 (cut): the row holds no queue\n"},
      {"2 3 1 2 pop cut 0 1 pop", "1\n", "command 2 (cut): queue number below 1\n"},
      {"2 2 1 2 cut -2147483648 1", "", "command 1 (cut): queue number below 1\n"},
      {"2 3 1 2 pop push", "1\n", "command 2 (push): " + args},
      {"2 3 1 2 pop push abc pop", "1\n", "command 2 (push): " + args},
      {"2 2 1 2 push 2147483648", "", "command 1 (push): " + args},
      {"2 3 1 2 pop pop cut 1", "1\n2\n", "command 3 (cut): " + args},
      {"2 2 1 2 cut x 1", "", "command 1 (cut): " + args},
      {"", "", "n and m missing or not 32-bit integers\n"},
      {"5", "", "n and m missing or not 32-bit integers\n"},
      {"x 3", "", "n and m missing or not 32-bit integers\n"},
      {"1 4294967296", "", "n and m missing or not 32-bit integers\n"},
      {"3 1 1 2", "", "initial value 3 of 3 missing or not a 32-bit integer\n"},
      {"2 1 1 - pop", "", "initial value 2 of 2 missing or not a 32-bit integer\n"},
  };
  for (const Bad& c : cases) {
    run_result r = queue_rows(c.script);
    EXPECT_EQ(r.exit_code, 1) << c.script;
    EXPECT_EQ(r.out, c.out) << c.script;
    EXPECT_EQ(r.err, "queue_rows: " + c.err) << c.script;
    queue_model_result model = run_queue_model(c.script);
    EXPECT_EQ(model.exit_code, 1) << c.script;
    EXPECT_EQ(model.out, c.out) << c.script;
  }
}

TEST(QueueRows, EachPopLineLeavesBeforeTheNextRead) {
  // cin stays tied to cout, so reading the next word flushes the line before.
  if (!have_strace()) GTEST_SKIP() << "strace not installed";
  const proc::temp_dir scratch("queue_rows_test");
  const std::string trace = scratch.path / "trace.txt";
  run_result r = run_program("/usr/bin/strace", strace_args(trace, "write", program_path("queue_rows")),
                             {.input = "4 4 1 2 3 4 pop pop cut 1 1 pop"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.out, "1\n2\n3\n");
  const std::vector<std::string> writes = traced_calls(trace, "write(1, ");  // to standard output
  ASSERT_EQ(writes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    std::string expected = "write(1, \"" + std::to_string(i + 1) + "\\n\", 2)";
    EXPECT_EQ(writes[i].rfind(expected, 0), 0u) << writes[i];
  }
}

// A random script of `commands` commands that keeps many queues, many of them
// empty; about pop_share percent of the commands are pops, chosen only when
// the first queue has a value (queue lengths are tracked for that). With
// `fault` set, one command somewhere breaks the contract unless it happens to
// be valid there, and the declared m may exceed the script.
std::string random_script(std::mt19937& gen, int commands, int pop_share, bool fault) {
  auto below = [&gen](long long bound) { return static_cast<long long>(gen() % bound); };
  const long long n = below(300);
  std::vector<long long> len(1, n);
  std::string body;
  for (long long i = 0; i < n; ++i) body += ' ' + std::to_string(below(2000) - 1000);
  const int fault_at = fault ? static_cast<int>(below(commands)) : -1;
  static const char* const joins[] = {"x", "merge", "Push", "POP", "cuts", "7", "-3"};
  for (int c = 0; c < commands; ++c) {
    body += '\n';
    if (c == fault_at) {
      static const char* const faults[] = {"pop", "cut 0 1", "cut 1", "push q", "cut -4 2"};
      body += faults[below(5)];
      continue;
    }
    long long kind = below(100);
    if (kind < pop_share && !len.empty() && len[0] > 0) {
      body += "pop";
      std::vector<long long> next;
      for (long long l : len)
        if (l > 1) next.push_back(l - 1);
      len = next;
    } else if (kind < 60 && !len.empty()) {
      long long a = 1 + below(static_cast<long long>(len.size()) + 3);
      std::size_t at = static_cast<std::size_t>(std::min<long long>(a, len.size()) - 1);
      long long b = below(len[at] + 5) - 2;
      body += "cut " + std::to_string(a) + ' ' + std::to_string(b);
      long long keep = std::clamp<long long>(b, 0, len[at]);
      len.insert(len.begin() + static_cast<long>(at) + 1, len[at] - keep);
      len[at] = keep;
    } else if (kind < 98) {
      body += "push " + std::to_string(static_cast<int>(gen()));
      if (len.empty()) len.push_back(0);
      ++len.back();
    } else {
      body += joins[below(7)];
      long long total = 0;
      for (long long l : len) total += l;
      len.assign(1, total);
    }
  }
  const long long m = commands + (fault && below(2) == 0 ? 1 + below(5) : 0);
  return std::to_string(n) + ' ' + std::to_string(m) + body + '\n';
}

TEST(QueueRows, AgreesWithModelOnRandomScripts) {
  std::mt19937 gen(2024);
  int faulty_runs = 0;
  for (int round = 0; round < 40; ++round) {
    const bool fault = round % 2 == 1;
    const int pop_share = round % 4 < 2 ? 12 : 3;
    const std::string script =
        random_script(gen, 1000 + static_cast<int>(gen() % 3000), pop_share, fault);
    queue_model_result model = run_queue_model(script);
    run_result r = queue_rows(script);
    ASSERT_EQ(r.out, model.out) << script;
    ASSERT_EQ(r.exit_code, model.exit_code) << script;
    EXPECT_EQ(r.err.empty(), model.exit_code == 0) << r.err;
    if (!fault) {
      EXPECT_EQ(model.exit_code, 0) << "the generator keeps fault-free scripts valid";
    }
    faulty_runs += model.exit_code;
  }
  EXPECT_GT(faulty_runs, 0) << "some faults break the contract";
}

}  // namespace
