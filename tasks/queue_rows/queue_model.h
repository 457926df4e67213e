// Plain model of queue_rows: the row as a vector of queues, each a run of
// blocks of at most 2048 values, and each command done in the most direct
// way on them; nothing of queue_rows's treaps. Tests and the problem-set
// runner compare queue_rows against it.
//
// Time: push O(1), pop O(queues), cut O(2048 + the queue's blocks), join
// O(blocks); a queue whose blocks have grown more than twice as many as its
// values need is packed again, O(its values), which the cuts that split
// them have paid for. On the largest mixed script of the task (10^6 values
// and commands) about 1.3 s, where a deque per queue took over 80 s: its
// cuts copied half a queue, and a vector of deques copies them when it grows
// (a deque's move is not noexcept). Memory: about 4 bytes per value, plus a
// block's spare room per queue.
// Tested by tasks/queue_rows/tests/queue_rows_test.cpp (the same tables as queue_rows, and
// queue_rows against it on random scripts).
#pragma once

#include <string>

namespace tasks::queue_rows {

struct queue_model_result {
  std::string out;  // what queue_rows writes to standard output
  int exit_code;    // 0, or 1 when the script breaks queue_rows's contract
};

// Runs `script`, the whole standard input of queue_rows, and returns the
// output queue_rows must print and its exit status. Tokens are read with the
// same formatted stream input as queue_rows, so a token such as "12ab" is the
// number 12 followed by the word "ab". On a script that breaks the contract
// (n or m or an initial value missing or not a 32-bit integer; a command
// argument missing or not a 32-bit integer; a pop on the empty row or with an
// empty first queue; a cut on the empty row or with a < 1), `out` holds the
// lines printed before the failing command and `exit_code` is 1.
queue_model_result run_queue_model(const std::string& script);

}  // namespace tasks::queue_rows
