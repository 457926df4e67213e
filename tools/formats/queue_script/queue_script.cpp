// The queue script format; see queue_script.h.
#include "queue_script.h"

#include <algorithm>
#include <utility>

#include "format_support.h"

namespace queue_script {

namespace {

constexpr std::size_t kBlock = 512;  // see row in queue_script.h

// For a join the pointer leads into c.word, so it holds only while the command lives and its word
// is unchanged.
const char* word_of(const command& c) {
  switch (c.kind) {
    case op::push: return "push";
    case op::pop: return "pop";
    case op::cut: return "cut";
    case op::join: return c.word.c_str();
  }
  return "";
}

// Replays the script on sizes alone, since the values never decide whether a command may run.
// fault must come before apply, which relies on its checks.
bool valid(const test& t) {
  row r(static_cast<int>(t.initial.size()));
  for (const command& c : t.commands) {
    if (r.fault(c) != nullptr) return false;
    r.apply(c);
  }
  return true;
}

}  // namespace

// The row starts with one queue even when initial is 0. An empty queue is not the same as no
// queue: a cut may run on the first but not on the second.
row::row(int initial) : blocks_{{initial}}, count_(1) {}

int row::size(int i) const {
  // Whole blocks are skipped by their length: with blocks of 512 and 300 sizes, i = 600 becomes 88
  // in the second block.
  for (const std::vector<int>& block : blocks_) {
    if (i < static_cast<int>(block.size())) return block[i];
    i -= static_cast<int>(block.size());
  }
  return 0;  // i out of range: not reached through the contract
}

std::vector<int> row::sizes() const {
  std::vector<int> all;
  for (const std::vector<int>& block : blocks_) all.insert(all.end(), block.begin(), block.end());
  return all;
}

const char* row::fault(const command& c) const {
  switch (c.kind) {
    case op::pop:
      // This test must come first: a row without queues may have no block at all, and the next
      // line reads the first one.
      if (count_ == 0) return "the row holds no queue";
      if (blocks_[0][0] == 0) return "the first queue is empty";
      return nullptr;
    case op::cut:
      if (count_ == 0) return "the row holds no queue";
      // Only the low end of a is a fault. An a past the last queue and any b are accepted here and
      // clamped in apply.
      if (c.a < 1) return "a is below 1";
      return nullptr;
    case op::push:
    case op::join:
      return nullptr;
  }
  return nullptr;
}

void row::apply(const command& c) {
  switch (c.kind) {
    case op::push:
      // A pop can leave blocks_ without a block, and back() on it would be undefined. The row
      // first gets one empty queue, which the push then raises to size 1.
      if (count_ == 0) {
        blocks_ = {{0}};
        count_ = 1;
      }
      ++blocks_.back().back();
      break;
    // A pop takes one value from every queue, and queues left with none vanish, as do those
    // already empty: sizes 3 1 0 2 become 2 1.
    case op::pop: {
      std::vector<std::vector<int>> next;
      for (const std::vector<int>& block : blocks_) {
        for (int s : block) {
          if (s == 1 || s == 0) continue;
          // A block is opened only when there is a size to put in it, which keeps the rule that no
          // block is empty. If no queue survives, next stays empty and the count becomes 0.
          if (next.empty() || next.back().size() == kBlock) next.emplace_back();
          next.back().push_back(s - 1);
        }
      }
      count_ = 0;
      for (const std::vector<int>& block : next) count_ += static_cast<int>(block.size());
      blocks_ = std::move(next);
      break;
    }
    case op::cut: {
      // An a past the end means the last queue: with 3 queues, a = 9 gives position 2. The loop
      // below turns the position into block b and an offset in it, and stays within the blocks
      // only because at is less than count_.
      int at = std::min(c.a, count_) - 1;
      std::size_t b = 0;
      while (at >= static_cast<int>(blocks_[b].size())) at -= static_cast<int>(blocks_[b++].size());
      std::vector<int>& block = blocks_[b];
      const int whole = block[at];
      // A queue of 5 splits into 2 and 3 for b = 2, into 0 and 5 for b = -1, and into 5 and 0 for
      // b = 9. Empty pieces remain as queues.
      const int first = std::clamp(c.b, 0, whole);
      block[at] = first;
      block.insert(block.begin() + at + 1, whole - first);
      ++count_;
      // A cut adds one size, so a block splits on reaching 1025: 512 sizes stay and 513 move to a
      // new block right after it, which keeps the row order.
      if (block.size() > 2 * kBlock) {
        std::vector<int> upper(block.begin() + kBlock, block.end());
        block.resize(kBlock);
        // The insert may move the blocks and leave the reference block dangling, so the copy and
        // the resize come first.
        blocks_.insert(blocks_.begin() + static_cast<long>(b) + 1, std::move(upper));
      }
      break;
    }
    case op::join: {
      // Within the format's bounds the total is at most 2000000, initial values plus pushes, so it
      // fits an int. On a row without queues it is 0, and the join creates one empty queue.
      long long total = 0;
      for (const std::vector<int>& block : blocks_) {
        for (int s : block) total += s;
      }
      blocks_ = {{static_cast<int>(total)}};
      count_ = 1;
      break;
    }
  }
}

test parse(const std::string& text) {
  formats::strict_reader in(text);
  const int n = in.next_int("n");
  // The bound is checked before n sizes a vector, so a negative or huge count is never allocated;
  // the same holds for m.
  formats::check_range(n, 0, max_initial, "n");
  const int m = in.next_int("m");
  formats::check_range(m, 0, max_commands, "m");
  test t;
  t.initial.resize(n);
  for (int i = 0; i < n; ++i) t.initial[i] = in.next_int("initial value", i + 1);
  t.commands.resize(m);
  row r(n);
  for (int i = 0; i < m; ++i) {
    command& c = t.commands[i];
    const std::string_view word = in.next_token("command", i + 1);
    if (word == "push") {
      c.kind = op::push;
      c.a = in.next_int("x of command", i + 1);
    } else if (word == "pop") {
      c.kind = op::pop;
    } else if (word == "cut") {
      c.kind = op::cut;
      c.a = in.next_int("a of command", i + 1);
      c.b = in.next_int("b of command", i + 1);
    } else {
      // No spelling is rejected, so a stray argument is read as a command: with m = 2, "push 5 6"
      // is a push followed by a join whose word is "6".
      c.kind = op::join;
      c.word = word;
    }
    // The command is judged on the row left by those before it, so apply must follow the check and
    // run once per command.
    if (const char* fault = r.fault(c)) {
      throw formats::format_error("command " + std::to_string(i + 1) + " (" + word_of(c) +
                                  "): " + fault);
    }
    r.apply(c);
  }
  in.expect_end(m > 0 ? "the last command" : n > 0 ? "the last initial value" : "m");
  return t;
}

std::string write(const test& t) {
  std::string out;
  // 12 bytes hold any 32-bit integer and its separator. The 16 per command is only an estimate, as
  // a cut with two long arguments takes 28, and the string grows if needed.
  out.reserve(12 * t.initial.size() + 16 * t.commands.size() + 32);
  formats::append_int(out, static_cast<long long>(t.initial.size()));
  out += ' ';
  formats::append_int(out, static_cast<long long>(t.commands.size()));
  out += '\n';
  for (std::size_t i = 0; i < t.initial.size(); ++i) {
    if (i > 0) out += ' ';
    formats::append_int(out, t.initial[i]);
  }
  if (!t.initial.empty()) out += '\n';
  for (const command& c : t.commands) {
    out += word_of(c);
    if (c.kind == op::push || c.kind == op::cut) {
      out += ' ';
      formats::append_int(out, c.a);
    }
    if (c.kind == op::cut) {
      out += ' ';
      formats::append_int(out, c.b);
    }
    out += '\n';
  }
  return out;
}

std::vector<formats::extent> measure(const test& t) {
  // The indices below follow the order of quantities in the header, so the two must change
  // together. An entry that gets no value, such as cut_a in a script without cuts, keeps any
  // false.
  std::vector<formats::extent> e(std::size(quantities));
  e[0].add(static_cast<long long>(t.initial.size()));
  e[1].add(static_cast<long long>(t.commands.size()));
  for (int v : t.initial) e[2].add(v);
  for (const command& c : t.commands) {
    if (c.kind == op::push) e[2].add(c.a);
    if (c.kind == op::cut) {
      e[3].add(c.a);
      e[4].add(c.b);
    }
  }
  return e;
}

std::vector<bool> classify(const test& t) {
  std::vector<bool> in(std::size(classes), false);
  row r(static_cast<int>(t.initial.size()));
  for (const command& c : t.commands) {
    // This holds only while op and the first four classes share one order.
    in[static_cast<int>(c.kind)] = true;  // push, pop, cut, join lead the list
    const int queues = r.queues();
    if (c.kind == op::cut) {
      // The same clamp as in row::apply, so the length is that of the queue the cut will split. It
      // is read before apply changes the row.
      const int length = r.size(std::min(c.a, queues) - 1);
      // An empty queue with b = 0 would meet both the front and the back condition, so length > 0
      // leaves it to cut_empty alone.
      in[4] = in[4] || (length > 0 && c.b <= 0);
      in[5] = in[5] || (length > 0 && c.b >= length);
      in[6] = in[6] || length == 0;
      in[7] = in[7] || c.a > queues;
    }
    in[8] = in[8] || (c.kind == op::push && queues == 0);
    in[9] = in[9] || (c.kind == op::join && queues == 0);
    in[10] = in[10] || (c.kind == op::join && queues >= 3);
    r.apply(c);
  }
  return in;
}

std::vector<test> shrink(const test& t) {
  std::vector<test> candidates;
  const int m = static_cast<int>(t.commands.size());
  // A prefix of a valid script is valid: the limits look only backwards.
  if (m >= 2) {
    // A single command is left to the loop below, whose only candidate would be the same empty
    // script.
    candidates.push_back({t.initial, {t.commands.begin(), t.commands.begin() + m / 2}});
  }
  for (int i : formats::drop_positions(m)) {
    test c = t;
    c.commands.erase(c.commands.begin() + i);
    // Removing a push can leave a later pop facing an empty first queue, so each candidate is
    // replayed before it is kept.
    if (valid(c)) candidates.push_back(std::move(c));
  }
  for (int i : formats::drop_positions(static_cast<int>(t.initial.size()))) {
    test c = t;
    c.initial.erase(c.initial.begin() + i);
    // Fewer initial values can break a script too: with n = 1 and a single pop, the value has to
    // stay.
    if (valid(c)) candidates.push_back(std::move(c));
  }
  return candidates;
}

std::vector<formats::rule_input> invalid_by_rule() {
  const long long n = max_initial + 1LL, m = max_commands + 1LL;
  std::vector<formats::rule_input> inputs;
  // The one pop is valid on a first queue this long, so n is the only thing wrong with the text.
  inputs.push_back({"n_over_bound.in", std::to_string(n) + " 1\n" + formats::counted_numbers(n, " ") + "\npop\n"});
  std::string text = "0 " + std::to_string(m) + "\n";
  // A push can run on any row, so here the number of commands is the only rule broken.
  for (long long k = 0; k < m; ++k) text += "push " + std::to_string(k % 1000) + "\n";
  inputs.push_back({"m_over_bound.in", text});
  return inputs;
}

}  // namespace queue_script
