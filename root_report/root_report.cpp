// root_report: reads a tree in the children-list format (n, then per vertex
// "k c1 .. ck", 1-based) and prints the line 1, then the first vertex that no
// record lists as a child (nothing more when every vertex is listed).
// Beyond the format: a child number outside 1..n is ignored and a negative n
// counts as 0. Input that ends, or holds a token that is not a 32-bit
// integer, before all n records are read ends with a message on stderr and
// exit status 1, with nothing on stdout.
//
// What the program holds follows what it has read, never the declared n
// alone: the marks of vertices 1..covered live in a byte array whose size
// is at most twice the number of tokens read (and at most n), and a child
// above `covered` waits in a list until the array grows past it. Only once
// all n records are read (n tokens at least) does the array cover 1..n.
// Time O(input); memory at most 1 byte per vertex plus 4 bytes per child
// read while the array was still short of n (about 3 bytes per vertex on a
// tree whose numbers are shuffled, 1 on a chain listed in order). Tested by
// tasks/root_report/tests/root_report_test.cpp (truncated inputs with huge declared counts under
// a memory limit) and the generator-to-reporter road.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iostream>
#include <vector>

#include "../common/token_io.h"

namespace root_report {

// Thrown by read_int once its message is out; main returns 1 for it. A
// throw rather than std::exit, so that main run in process (the fuzz
// targets run it so) still releases what it holds.
struct failure {};

int read_int() {
  int x;
  if (!token_io::read_stdin(x)) {
    std::cerr << "root_report: the input ends, or holds a token that is not a "
                 "32-bit integer, before the last record\n";
    throw failure{};
  }
  return x;
}

// Which of the vertices 1..n some record lists as a child.
class child_marks {
 public:
  explicit child_marks(int n) : n_(static_cast<std::size_t>(n)) {}

  // Marks child c (1 <= c <= n), read when `tokens` tokens had been read.
  void mark(int c, std::size_t tokens) {
    const auto v = static_cast<std::size_t>(c);
    if (v <= listed_.size()) {
      listed_[v - 1] = 1;
      return;
    }
    pending_.push_back(c);
    // Doubling keeps the array within twice the tokens read and makes the
    // passes over `pending_` cost O(tokens) in all.
    if (listed_.size() < n_ && listed_.size() < tokens) cover(std::min(n_, 2 * tokens));
  }

  // The first vertex of 1..n no record lists, or 0; called once all n
  // records are read.
  std::size_t first_unlisted() {
    cover(n_);
    assert(pending_.empty());
    for (std::size_t v = 1; v <= n_; ++v) {
      if (listed_[v - 1] == 0) return v;
    }
    return 0;
  }

 private:
  // Grows the array to vertices 1..size and settles the children it now covers.
  void cover(std::size_t size) {
    listed_.resize(size, 0);
    std::size_t kept = 0;
    for (int c : pending_) {
      if (static_cast<std::size_t>(c) <= size) {
        listed_[static_cast<std::size_t>(c) - 1] = 1;
      } else {
        pending_[kept++] = c;
      }
    }
    pending_.resize(kept);
  }

  std::size_t n_;
  std::vector<unsigned char> listed_;
  std::vector<int> pending_;
};

}  // namespace root_report

int main() try {
  using namespace root_report;
  int n = read_int();
  if (n < 0) n = 0;
  child_marks marks(n);
  std::size_t tokens = 1;
  for (int i = 0; i < n; ++i) {
    int k = read_int();
    ++tokens;
    for (int j = 0; j < k; ++j) {
      int c = read_int();
      ++tokens;
      if (1 <= c && c <= n) marks.mark(c, tokens);
    }
  }
  std::cout << "1\n";
  if (std::size_t root = marks.first_unlisted(); root != 0) std::cout << root << '\n';
  return 0;
} catch (const root_report::failure&) {
  return 1;
}
