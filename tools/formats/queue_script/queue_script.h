// The script of queue_rows: n and m, the n initial values, then m commands:
// "push x", "pop", "cut a b", or any other word, which joins all queues.
// Valid scripts also keep to queue_rows's limits: no "pop" on a row without
// queues or with an empty first queue, no "cut" on a row without queues or
// with a < 1. Written as "n m\n", the initial values on one line separated
// by single spaces (no line when n = 0), then one command per line; every
// line ends in '\n'.
//
// parse and the validity of a script follow the sizes of the queues only
// (class row): push O(1), pop and join O(queues) like queue_rows itself, cut
// O(queues / 512 + 512); memory O(n + m). shrink returns at most 129
// candidates, each checked by replaying the script. Tested by
// tests/formats_test.cpp (also against the plain model of queue_rows) and,
// on generated scripts, tests/generators_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "quantity.h"

namespace queue_script {

// n lies in 0..max_initial and m in 0..max_commands (both included); values
// and command arguments are any 32-bit integers.
inline constexpr int max_initial = 1000000;
inline constexpr int max_commands = 1000000;

// What the format bounds, in measure's order: a value is an initial value
// or a pushed x; a cut's a is at least 1 (below is a fault).
inline constexpr formats::quantity quantities[] = {
    {"n", 0, max_initial},
    {"m", 0, max_commands},
    {"value", -2147483647LL - 1, 2147483647},
    {"cut_a", 1, 2147483647},
    {"cut_b", -2147483647LL - 1, 2147483647},
};

enum class op { push, pop, cut, join };

struct command {
  op kind;
  int a = 0;         // push: the value x; cut: the queue a (1-based)
  int b = 0;         // cut: how many values go to the first piece
  std::string word;  // join: the word as written; empty for the others
  bool operator==(const command& o) const {
    return kind == o.kind && a == o.a && b == o.b && word == o.word;
  }
};

// The kinds of input, in classify's order: each holds the scripts with at
// least one such command, as the row stands when it runs.
inline constexpr formats::input_class classes[] = {
    {"push", "a push"},
    {"pop", "a pop"},
    {"cut", "a cut"},
    {"join", "a join"},
    {"cut_front", "a cut at the front of a queue that holds values (b at most 0: the first piece empty)"},
    {"cut_back", "a cut at the back of a queue that holds values (b at least its length: the rest empty)"},
    {"cut_empty", "a cut of an empty queue"},
    {"cut_past_row", "a cut with a beyond the number of queues (the last is cut)"},
    {"push_empty_row", "a push on a row that holds no queue"},
    {"join_empty_row", "a join on a row that holds no queue"},
    {"join_many", "a join of three queues or more"},
};

struct test {
  std::vector<int> initial;
  std::vector<command> commands;
  bool operator==(const test& o) const { return initial == o.initial && commands == o.commands; }
};

// The number of values in each queue of the row, as a script runs. The
// sizes are kept in blocks of at most 2 * 512, so a cut costs O(queues / 512
// + 512) and a script of many cuts stays cheap; a pop rebuilds the blocks in
// O(queues) and a join sums them in O(queues), as queue_rows does.
class row {
 public:
  // The starting row: one queue holding `initial` values (0 allowed).
  explicit row(int initial);
  // Why `c` breaks queue_rows's limits on this row, or nullptr when it may run.
  const char* fault(const command& c) const;
  // Runs `c`, which must not have a fault.
  void apply(const command& c);
  // The number of queues; 0 when the row holds none.
  int queues() const { return count_; }
  // The size of queue i, 0-based, i < queues(). O(queues / 512).
  int size(int i) const;
  // All sizes in row order. O(queues).
  std::vector<int> sizes() const;

 private:
  std::vector<std::vector<int>> blocks_;  // the sizes in row order; no block empty
  int count_ = 0;
};

// The script in `text`; format_error for a token that is not a canonical
// decimal 32-bit integer where a number stands, n or m out of bounds, a
// missing or extra token, or the first command that breaks the limits
// ("command 5 (pop): the first queue is empty").
test parse(const std::string& text);

// The text of `t`, exactly as script_gen prints it.
std::string write(const test& t);

// The least and greatest of each quantity in `t`.
std::vector<formats::extent> measure(const test& t);

// Which of the classes `t`, a valid script, belongs to: the script
// replayed on a row. Time as parse's.
std::vector<bool> classify(const test& t);

// Strictly shorter valid variants (by n + m): the first half of the
// commands, then the script without one command, then without one initial
// value (each at up to 64 positions, kept only when the script stays valid).
std::vector<test> shrink(const test& t);

// The invalid inputs made by rule (format.h): n, and m, one over its bound,
// too large to keep as files.
std::vector<formats::rule_input> invalid_by_rule();

// The format whole, for the validators and the runner (format.h).
inline constexpr formats::format<test> format = {
    parse, write, shrink, measure, classify, quantities, std::size(quantities), classes, std::size(classes),
    invalid_by_rule};

}  // namespace queue_script
