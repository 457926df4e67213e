// script_gen: test generator for the command scripts of queue_rows.
//
//   script_gen -n M -initial N -shape S [more arguments, which only change the seed]
//
// M in 0..10^6 commands, N in 0..10^6 initial values. Every command is drawn
// by the shape's weights (push, pop, cut, join):
//   mixed       45 30 20  5
//   push_pop    50 50  0  0   one queue throughout
//   cut_heavy   30 10 59  1   the row grows to many queues
//   join_heavy  35 20 20 25
//   drain       30 45  5 20   pops empty the row often, so pushes and
//                             joins meet a row without queues
//   extreme     35 30 25 10   values INT_MIN and INT_MAX only, cuts with a
//                             and b past the ends (also INT_MAX, INT_MIN),
//                             join words that look like commands ("Push",
//                             "POP", "cuts", "pushx", "7")
// A command that queue_rows's limits forbid on the current row (a pop on no
// queue or an empty first queue, a cut on no queue) becomes a push. Pops
// are thinned where the row holds more than 16 queues (kept with
// probability 16 / queues), so a pop costs queue_rows O(16) per command on
// average. Values are uniform in -10^9..10^9, cut positions a in
// 1..queues and b in 0..length of that queue; joins are the word "merge".
// A bad option is the fail verdict (exit 3).
//
// Time O(M * 512 + N), memory O(M + N). Tested by tests/generators_test.cpp.
#include <climits>
#include <cstdio>
#include <string>

#include "bounded_opt.h"
#include "gen.h"
#include "queue_script.h"

using queue_script::command;
using queue_script::op;

int main(int argc, char* argv[]) {
  registerGen(argc, argv, 1);
  const int m = bounded_opt("n", 0, queue_script::max_commands);
  const int n = bounded_opt("initial", 0, queue_script::max_initial);
  const std::string shape = opt<std::string>("shape");
  int weights[4];  // push, pop, cut, join
  if (shape == "mixed") weights[0] = 45, weights[1] = 30, weights[2] = 20, weights[3] = 5;
  else if (shape == "push_pop") weights[0] = 50, weights[1] = 50, weights[2] = 0, weights[3] = 0;
  else if (shape == "cut_heavy") weights[0] = 30, weights[1] = 10, weights[2] = 59, weights[3] = 1;
  else if (shape == "join_heavy") weights[0] = 35, weights[1] = 20, weights[2] = 20, weights[3] = 25;
  else if (shape == "drain") weights[0] = 30, weights[1] = 45, weights[2] = 5, weights[3] = 20;
  else if (shape == "extreme") weights[0] = 35, weights[1] = 30, weights[2] = 25, weights[3] = 10;
  else quit_fail("unknown shape '" + shape + "'");
  const bool extreme = shape == "extreme";

  auto value = [extreme] {
    return extreme ? (rnd.next(0, 1) == 0 ? INT_MIN : INT_MAX) : rnd.next(-1000000000, 1000000000);
  };
  const char* const odd_words[] = {"Push", "POP", "cuts", "pushx", "7"};

  queue_script::test t;
  t.initial.resize(n);
  for (int& x : t.initial) x = value();
  t.commands.reserve(m);
  queue_script::row row(n);
  for (int i = 0; i < m; ++i) {
    int pick = rnd.next(0, 99);
    op kind = op::join;
    for (int k = 0; k < 4; ++k) {
      if (pick < weights[k]) {
        kind = static_cast<op>(k);
        break;
      }
      pick -= weights[k];
    }
    const int queues = row.queues();
    if (kind == op::pop && queues > 16 && rnd.next(0, queues - 1) >= 16) kind = op::push;
    command c{kind, 0, 0, ""};
    if (kind == op::cut && queues > 0) {
      c.a = rnd.next(1, queues);
      const int length = row.size(c.a - 1);
      c.b = rnd.next(0, length);
      if (extreme) {
        const int past_a[] = {queues + 1, INT_MAX};
        const int past_b[] = {-1, INT_MIN, length + 1, INT_MAX};
        if (rnd.next(0, 1) == 0) c.a = past_a[rnd.next(0, 1)];
        if (rnd.next(0, 1) == 0) c.b = past_b[rnd.next(0, 3)];
      }
    }
    if (kind == op::join) c.word = extreme ? odd_words[rnd.next(0, 4)] : "merge";
    if (row.fault(c) != nullptr) c = command{op::push, 0, 0, ""};
    if (c.kind == op::push) c.a = value();
    row.apply(c);
    t.commands.push_back(std::move(c));
  }

  const std::string text = queue_script::write(t);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
