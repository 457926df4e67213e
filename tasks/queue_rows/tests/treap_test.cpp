// The treap primitives of queue_rows: the edge cases of merge, split, restore
// and pop_from_all, the draw order of pop_from_all, node reuse by the pool,
// handles and the null slot across the arrays' growth, and merge/split
// against a vector on random sequences with the size and heap invariants
// checked after every step.
#include "queue_rows/treap.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks both invariants below t and returns its in-order sequence.
template <class T>
void collect(tree<T> t, std::vector<tree<T>>& seq) {
  if (t == nullptr) return;
  collect(t->left, seq);
  seq.push_back(t);
  collect(t->right, seq);
  EXPECT_EQ(t->size, 1 + size_of(t->left) + size_of(t->right));
  if (t->left != nullptr) {
    EXPECT_GE(t->priority, t->left->priority);
  }
  if (t->right != nullptr) {
    EXPECT_GE(t->priority, t->right->priority);
  }
}

std::vector<int> values(tree<int> t) {
  std::vector<tree<int>> seq;
  collect(t, seq);
  std::vector<int> out;
  for (tree<int> n : seq) out.push_back(n.value());
  return out;
}

std::vector<std::vector<int>> queues(tree<queue> row) {
  std::vector<tree<queue>> seq;
  collect(row, seq);
  std::vector<std::vector<int>> out;
  for (tree<queue> n : seq) out.push_back(values(n.value().root));
  return out;
}

tree<int> make_queue(const std::vector<int>& vs) {
  tree<int> t = nullptr;
  for (int v : vs) t = merge(t, pool<int>.make(v));
  return t;
}

tree<queue> make_row(const std::vector<std::vector<int>>& qs) {
  tree<queue> row = nullptr;
  for (const std::vector<int>& q : qs) row = merge(row, pool<queue>.make(queue{make_queue(q)}));
  return row;
}

TEST(Treap, MergeOfNullOperands) {
  tree<int> a = make_queue({1, 2, 3});
  EXPECT_EQ(merge<int>(nullptr, nullptr), nullptr);
  EXPECT_EQ(merge<int>(a, nullptr), a);
  EXPECT_EQ(merge<int>(nullptr, a), a);
  EXPECT_EQ(values(a), (std::vector<int>{1, 2, 3}));
}

TEST(Treap, EqualPrioritiesPutTheRightOperandOnTop) {
  tree<int> a = pool<int>.make(1);
  tree<int> b = pool<int>.make(2);
  a->priority = b->priority = 7;
  tree<int> t = merge(a, b);
  EXPECT_EQ(t, b);
  EXPECT_EQ(b->left, a);
  EXPECT_EQ(b->size, 2);
  // A strictly greater left operand stays on top.
  tree<int> c = pool<int>.make(3);
  c->priority = 6;
  EXPECT_EQ(merge(t, c), b);
  EXPECT_EQ(values(b), (std::vector<int>{1, 2, 3}));
}

TEST(Treap, SplitClampsItsCount) {
  for (int k : {-5, 0, 1, 100}) {
    auto [p, q] = split<int>(nullptr, k);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(q, nullptr);
  }
  const std::vector<int> all = {4, 8, 15, 16, 23};
  struct Case { int k; std::vector<int> first, second; };
  const std::vector<Case> cases = {
      {-5, {}, all}, {0, {}, all}, {2, {4, 8}, {15, 16, 23}},
      {5, all, {}},  {6, all, {}}, {2147483647, all, {}},
  };
  for (const Case& c : cases) {
    auto [p, q] = split(make_queue(all), c.k);
    EXPECT_EQ(values(p), c.first) << c.k;
    EXPECT_EQ(values(q), c.second) << c.k;
    EXPECT_EQ(size_of(p), static_cast<int>(c.first.size())) << c.k;
    EXPECT_EQ(size_of(q), static_cast<int>(c.second.size())) << c.k;
  }
  tree<int> one = pool<int>.make(9);
  auto [p, q] = split(one, 1);
  EXPECT_EQ(p, one);
  EXPECT_EQ(q, nullptr);
}

TEST(Treap, RestoreAppendsEveryQueueInRowOrder) {
  tree<int> acc = make_queue({1, 2});
  restore(nullptr, acc);
  EXPECT_EQ(values(acc), (std::vector<int>{1, 2}));

  tree<queue> row = make_row({{3}, {}, {4, 5, 6}, {}, {7}});
  std::mt19937 before = rnd;
  restore(row, acc);
  EXPECT_EQ(values(acc), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(rnd == before) << "restore draws nothing";
}

TEST(Treap, PopFromAllDropsFrontsAndEmptyQueues) {
  struct Case { std::vector<std::vector<int>> before, after; };
  const std::vector<Case> cases = {
      {{}, {}},
      {{{1}, {2}, {3}}, {}},
      {{{4, 5, 6}}, {{5, 6}}},
      {{{1, 2}, {}, {3, 4, 5}, {6}, {}}, {{2}, {4, 5}}},
      {{{}, {7, 8}}, {{8}}},
  };
  for (const Case& c : cases) {
    tree<queue> row = pop_from_all(make_row(c.before));
    EXPECT_EQ(queues(row), c.after);
    EXPECT_EQ(row == nullptr, c.after.empty());
  }
}

TEST(Treap, PopFromAllDrawsOncePerQueueInPostOrder) {
  // Row [1 2] [] [3 4] with the middle queue at the root: post-order visits
  // queue 0, queue 2, then the empty queue 1, whose draw is discarded.
  tree<queue> q0 = pool<queue>.make(queue{make_queue({1, 2})});
  tree<queue> q1 = pool<queue>.make(queue{nullptr});
  tree<queue> q2 = pool<queue>.make(queue{make_queue({3, 4})});
  q0->priority = q2->priority = 0;
  q1->priority = 1;
  tree<queue> row = merge(merge(q0, q1), q2);
  ASSERT_EQ(row, q1);

  std::mt19937 expected = rnd;
  const int first = static_cast<int>(expected());
  const int second = static_cast<int>(expected());
  expected();
  row = pop_from_all(row);
  EXPECT_TRUE(rnd == expected) << "three draws, one per queue";
  std::vector<tree<queue>> seq;
  collect<queue>(row, seq);
  ASSERT_EQ(seq.size(), 2u);
  EXPECT_EQ(seq[0]->priority, first);
  EXPECT_EQ(seq[1]->priority, second);
  EXPECT_EQ(queues(row), (std::vector<std::vector<int>>{{2}, {4}}));
}

TEST(Treap, PoolReusesReleasedNodes) {
  tree<int> a = pool<int>.make(1);
  tree<int> b = pool<int>.make(2);
  pool<int>.release(a);
  pool<int>.release(b);
  pool<int>.release(nullptr);
  std::mt19937 expected = rnd;
  tree<int> c = pool<int>.make(3);
  EXPECT_EQ(c, b);
  EXPECT_EQ(pool<int>.make(4), a);
  EXPECT_EQ(c.value(), 3);
  EXPECT_EQ(c->size, 1);
  EXPECT_EQ(c->left, nullptr);
  EXPECT_EQ(c->right, nullptr);
  EXPECT_EQ(c->priority, static_cast<int>(expected()));
}

// The null slot must read as an empty treap after every operation: a write
// through a null root would change every size_of(nullptr) after it.
template <class T>
void expect_null_slot_intact() {
  const tree<T> null;
  EXPECT_EQ(size_of(null), 0);
  EXPECT_EQ(null->left, nullptr);
  EXPECT_EQ(null->right, nullptr);
}

TEST(Treap, HandlesOutliveTheArraysGrowing) {
  tree<int> early = make_queue({5, 6, 7});
  tree<queue> row = make_row({{1}, {2, 3}});
  // Enough nodes to double both arrays several times over.
  tree<int> big = nullptr;
  for (int v = 0; v < 100000; ++v) big = merge(big, pool<int>.make(v));
  for (int q = 0; q < 5000; ++q) row = merge(row, pool<queue>.make(queue{nullptr}));
  EXPECT_EQ(values(early), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(size_of(big), 100000);
  auto [front, rest] = split(row, 2);
  EXPECT_EQ(queues(front), (std::vector<std::vector<int>>{{1}, {2, 3}}));
  EXPECT_EQ(size_of(rest), 5000);
  expect_null_slot_intact<int>();
  expect_null_slot_intact<queue>();
}

// Random splits and merges over a handful of sequences, mirrored in vectors.
TEST(Treap, RandomMergeAndSplitKeepSequenceAndInvariants) {
  std::mt19937 gen(12345);
  std::vector<tree<int>> roots(4, nullptr);
  std::vector<std::vector<int>> mirror(4);
  int next_value = 0;
  for (int step = 0; step < 3000; ++step) {
    std::size_t i = gen() % roots.size(), j = gen() % roots.size();
    switch (gen() % 3) {
      case 0: {  // append a few fresh values
        int count = static_cast<int>(gen() % 5);
        for (int c = 0; c < count; ++c) {
          roots[i] = merge(roots[i], pool<int>.make(next_value));
          mirror[i].push_back(next_value++);
        }
        break;
      }
      case 1: {  // split i at a count that may lie outside 0..size
        int k = static_cast<int>(gen() % (mirror[i].size() + 5)) - 2;
        auto [p, q] = split(roots[i], k);
        std::size_t cut = static_cast<std::size_t>(std::clamp<long>(k, 0, mirror[i].size()));
        ASSERT_EQ(size_of(p), static_cast<int>(cut));
        std::vector<int> tail(mirror[i].begin() + static_cast<long>(cut), mirror[i].end());
        mirror[i].resize(cut);
        if (i == j) j = (j + 1) % roots.size();
        roots[i] = p;
        roots[j] = merge(q, roots[j]);
        mirror[j].insert(mirror[j].begin(), tail.begin(), tail.end());
        break;
      }
      default:  // move all of j behind i
        if (i == j) break;
        roots[i] = merge(roots[i], roots[j]);
        roots[j] = nullptr;
        mirror[i].insert(mirror[i].end(), mirror[j].begin(), mirror[j].end());
        mirror[j].clear();
    }
    for (std::size_t t = 0; t < roots.size(); ++t) ASSERT_EQ(values(roots[t]), mirror[t]);
    expect_null_slot_intact<int>();
  }
}

// Random rows through pop_from_all and restore against a vector of vectors.
TEST(Treap, RandomRowsThroughPopFromAllAndRestore) {
  std::mt19937 gen(777);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::vector<int>> qs(gen() % 40);
    int next_value = 0;
    for (std::vector<int>& q : qs)
      for (int c = static_cast<int>(gen() % 4); c > 0; --c) q.push_back(next_value++);
    tree<queue> row = make_row(qs);
    for (int pops = static_cast<int>(gen() % 3); pops > 0; --pops) {
      std::vector<std::vector<int>> next;
      for (std::vector<int>& q : qs)
        if (q.size() > 1) next.emplace_back(q.begin() + 1, q.end());
      qs = next;
      row = pop_from_all(row);
      ASSERT_EQ(queues(row), qs);
    }
    tree<int> acc = nullptr;
    restore(row, acc);
    std::vector<int> all;
    for (const std::vector<int>& q : qs) all.insert(all.end(), q.begin(), q.end());
    ASSERT_EQ(values(acc), all);
    expect_null_slot_intact<int>();
    expect_null_slot_intact<queue>();
  }
}

}  // namespace
