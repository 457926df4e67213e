// Plain model of queue_rows; see queue_model.h.
#include "queue_model.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <sstream>
#include <utility>
#include <vector>

namespace tasks::queue_rows {

namespace {

// A queue as a run of blocks of at most kBlock values, none empty; the
// first block is read from `head`. A cut splits one block and moves the
// others whole, a join moves blocks, so neither copies more than a block;
// a queue whose blocks have grown small and many (cuts leave partial ones
// behind) is packed again into full blocks, at a cost its cuts have paid.
constexpr std::size_t kBlock = 2048;

struct block_queue {
  std::deque<std::vector<int>> blocks;
  std::size_t head = 0;
  std::size_t size = 0;

  // Declared noexcept so that the row's vector moves queues when it grows
  // instead of copying them (the deque's own move may allocate, and a
  // vector copies what may throw): the copies made each pop and cut cost
  // the length of the longest queue.
  block_queue() = default;
  block_queue(block_queue&&) noexcept = default;
  block_queue& operator=(block_queue&&) noexcept = default;

  bool empty() const { return size == 0; }
  int front() const { return blocks.front()[head]; }

  void push_back(int x) {
    if (blocks.empty() || blocks.back().size() == kBlock) {
      blocks.emplace_back();
      blocks.back().reserve(blocks.size() == 1 ? 16 : kBlock);
    }
    blocks.back().push_back(x);
    ++size;
  }

  void pop_front() {
    --size;
    if (++head == blocks.front().size()) {
      blocks.pop_front();
      head = 0;
    }
  }

  // The values already popped from the first block go.
  void drop_head() {
    if (head == 0) return;
    std::vector<int>& first = blocks.front();
    first.erase(first.begin(), first.begin() + static_cast<long>(head));
    head = 0;
  }

  // Full blocks again, when there are more than twice as many as needed.
  void pack() {
    if (blocks.size() <= 2 * (size / kBlock) + 8) return;
    drop_head();
    std::deque<std::vector<int>> packed;
    for (std::vector<int>& b : blocks) {
      for (int v : b) {
        if (packed.empty() || packed.back().size() == kBlock) {
          packed.emplace_back();
          packed.back().reserve(kBlock);
        }
        packed.back().push_back(v);
      }
    }
    blocks = std::move(packed);
  }

  // Removes the first `keep` values (at most size) and returns them as a queue.
  block_queue split_front(std::size_t keep) {
    drop_head();
    block_queue first;
    std::size_t left = keep;
    while (left > 0 && left >= blocks.front().size()) {
      left -= blocks.front().size();
      first.blocks.push_back(std::move(blocks.front()));
      blocks.pop_front();
    }
    if (left > 0) {
      std::vector<int>& b = blocks.front();
      first.blocks.emplace_back(b.begin(), b.begin() + static_cast<long>(left));
      b.erase(b.begin(), b.begin() + static_cast<long>(left));
    }
    first.size = keep;
    size -= keep;
    first.pack();
    pack();
    return first;
  }

  // Appends all of `other`, which is left empty.
  void append(block_queue&& other) {
    other.drop_head();
    drop_head();
    for (std::vector<int>& b : other.blocks) {
      if (!blocks.empty() && blocks.back().size() + b.size() <= kBlock) {
        blocks.back().insert(blocks.back().end(), b.begin(), b.end());
      } else {
        blocks.push_back(std::move(b));
      }
    }
    size += other.size;
    other = block_queue{};
    pack();
  }
};

}  // namespace

queue_model_result run_queue_model(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  auto failed = [&out] { return queue_model_result{out.str(), 1}; };
  int n, m;
  if (!(in >> n >> m)) return failed();
  std::vector<block_queue> row(1);
  for (int i = 0; i < n; ++i) {
    int v;
    if (!(in >> v)) return failed();
    row[0].push_back(v);
  }
  for (int command = 0; command < m; ++command) {
    std::string word;
    bool ended = !(in >> word);
    if (word == "push") {
      int x;
      if (!(in >> x)) return failed();
      if (row.empty()) row.emplace_back();
      row.back().push_back(x);
    } else if (word == "pop") {
      if (row.empty() || row[0].empty()) return failed();
      out << row[0].front() << '\n';
      std::vector<block_queue> next;
      next.reserve(row.size());
      for (block_queue& q : row) {
        if (!q.empty()) q.pop_front();
        if (!q.empty()) next.push_back(std::move(q));
      }
      row = std::move(next);
    } else if (word == "cut") {
      int a, b;
      if (!(in >> a >> b)) return failed();
      if (row.empty() || a < 1) return failed();
      const std::size_t at = std::min<std::size_t>(a, row.size()) - 1;
      const std::size_t keep = static_cast<std::size_t>(std::clamp<long long>(b, 0, row[at].size));
      block_queue first = row[at].split_front(keep);
      row.insert(row.begin() + static_cast<long>(at), std::move(first));
    } else {
      block_queue all;
      for (block_queue& q : row) all.append(std::move(q));
      row.clear();
      row.push_back(std::move(all));
      // Once the input has ended every further command is the same join.
      if (ended) break;
    }
  }
  return {out.str(), 0};
}

}  // namespace tasks::queue_rows
