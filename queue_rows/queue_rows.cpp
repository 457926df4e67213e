// queue_rows: runs a script of commands against a row of queues of integers.
//
// Input (whitespace-separated): n, m, the n initial values (the row starts as
// one queue holding them, empty when n <= 0), then m commands:
//   push x   append x to the last queue (to a new queue if the row has none)
//   pop      print the first queue's front value and a line feed, then remove
//            the front value of every queue and drop the queues left empty
//   cut a b  replace the a-th queue (1-based; the last one when a exceeds the
//            number of queues) by its first b values (clamped to 0..length)
//            followed by the rest; both pieces stay, even when empty
//   other    any other word (matched exactly, case-sensitively) joins all
//            queues, in order, into one queue
// Input that ends before m commands leaves empty words, which are joins; after
// the first of them the row is one queue and the rest change nothing, so the
// run stops there.
//
// Out of contract: a pop on the empty row or with an empty first queue, a cut
// on the empty row or with a < 1, a missing or non-integer argument (or
// count, or initial value) end with everything printed so far on stdout, one
// line on stderr naming the command and its 1-based position, exit status 1.
//
// Streams keep their defaults: cin stays tied to cout, so pending output is
// flushed before each read.
//
// Time: push, cut expected O(log n); pop linear in the number of queues; join
// one merge per queue. Memory: 20 bytes per live value and per live queue,
// up to twice that while the node arrays double.
// Tested by tasks/queue_rows/tests/queue_rows_test.cpp (tables, bad input, a cross-check
// against tasks/queue_rows/queue_model on random scripts).
#include <cstdlib>
#include <iostream>
#include <string>

#include "../common/token_io.h"
#include "treap.h"

namespace {

[[noreturn]] void fail(long long command, const char* word, const char* what) {
  std::cerr << "queue_rows: command " << command << " (" << word << "): " << what << '\n';
  std::exit(1);
}

int read_argument(long long command, const char* word) {
  int x;
  if (!token_io::read_stdin(x)) fail(command, word, "argument missing or not a 32-bit integer");
  return x;
}

}  // namespace

int main() {
  int n, m;
  if (!(token_io::read_stdin(n) && token_io::read_stdin(m))) {
    std::cerr << "queue_rows: n and m missing or not 32-bit integers\n";
    return 1;
  }
  tree<queue> row = pool<queue>.make(queue{nullptr});
  for (int i = 0; i < n; ++i) {
    int v;
    if (!token_io::read_stdin(v)) {
      std::cerr << "queue_rows: initial value " << i + 1 << " of " << n
                << " missing or not a 32-bit integer\n";
      return 1;
    }
    row.value().root = merge(row.value().root, pool<int>.make(v));
  }
  for (long long command = 1; command <= m; ++command) {
    std::string word;
    bool ended = !token_io::read_stdin(word);
    if (word == "push") {
      int x = read_argument(command, "push");
      tree<queue> last = row;
      while (last != nullptr && last->right != nullptr) last = last->right;
      if (last == nullptr) last = row = pool<queue>.make(queue{nullptr});
      last.value().root = merge(last.value().root, pool<int>.make(x));
    } else if (word == "pop") {
      if (row == nullptr) fail(command, "pop", "the row holds no queue");
      tree<queue> first = row;
      while (first->left != nullptr) first = first->left;
      tree<int> front = first.value().root;
      if (front == nullptr) fail(command, "pop", "the first queue is empty");
      while (front->left != nullptr) front = front->left;
      token_io::write_stdout(front.value());
      token_io::write_stdout('\n');
      row = pop_from_all(row);
    } else if (word == "cut") {
      int a = read_argument(command, "cut");
      int b = read_argument(command, "cut");
      if (row == nullptr) fail(command, "cut", "the row holds no queue");
      if (a < 1) fail(command, "cut", "queue number below 1");
      auto [l, r] = split(row, a);
      auto [ll, x] = split(l, l->size - 1);
      auto [p, q] = split(x.value().root, b);
      pool<queue>.release(x);
      tree<queue> right = merge(pool<queue>.make(queue{q}), r);
      tree<queue> left = merge(ll, pool<queue>.make(queue{p}));
      row = merge(left, right);
    } else {
      tree<int> all = nullptr;
      restore(row, all);
      row = pool<queue>.make(queue{all});
      if (ended) break;
    }
  }
  return 0;
}
