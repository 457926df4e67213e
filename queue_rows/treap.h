// Implicit treap primitives of queue_rows: a sequence is the in-order sequence
// of a treap (left subtree, node, right subtree), positions are found through
// subtree sizes, and the shape comes from random heap priorities. A queue is a
// treap of node<int>; the row of queues is a treap of node<queue>.
//
// Conventions: a treap is handed around as its root pointer, null being the
// empty sequence. A count (split's k) is a number of elements from the front.
// Invariants kept by every function here: size == 1 + size(left) +
// size(right), and no node has a smaller priority (signed) than a child.
// Passing a root to merge or split hands over the whole tree; the caller then
// uses only the roots that come back.
//
// Priorities: every node creation (node_pool::make) draws exactly one number
// from the global rnd, MT19937 seeded from seed = 3 before main; nothing else
// draws. So a given input always builds the same trees.
//
// Memory: nodes come from one pool per instance and a node that leaves the
// structure is released to it for reuse, so memory follows the live nodes.
//
// Time: merge and split visit one node per level, expected O(log n);
// restore does one merge<int> per queue; pop_from_all is linear in the number
// of queues (one split<int>, one creation and the merges that rebuild the
// row). Recursion depth is bounded by the heights of the trees walked.
//
// Tested by tests/treap_test.cpp (edge cases and invariants on random
// sequences) and end to end through queue_rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

template <class T>
struct node {
  int size;      // nodes in this subtree, this one included
  int priority;  // one output of rnd, bit for bit, compared signed
  T value;
  node* left;    // elements before this one, or null
  node* right;   // elements after this one, or null
};

// One queue of the row: the root of its values' treap, null when empty.
struct queue {
  node<int>* root;
};

inline const std::uint32_t seed = 3;
inline std::mt19937 rnd(seed);

// Hands out nodes from blocks that double in size and takes released nodes
// back on a free list (linked through `left`). Blocks live until exit.
template <class T>
class node_pool {
 public:
  // A fresh node: size 1, the next output of rnd as priority, no children.
  node<T>* make(T value) {
    node<T>* n = free_;
    if (n != nullptr) {
      free_ = n->left;
    } else {
      if (used_ == capacity_) grow();
      n = &blocks_.back()[used_++];
    }
    *n = node<T>{1, static_cast<int>(rnd()), value, nullptr, nullptr};
    return n;
  }

  // Takes back a node that no treap refers to any more; null is ignored.
  void release(node<T>* n) {
    if (n == nullptr) return;
    n->left = free_;
    free_ = n;
  }

 private:
  void grow() {
    capacity_ = capacity_ == 0 ? 256 : 2 * capacity_;
    // Not value-initialised: pages of a block are touched only when used.
    blocks_.push_back(std::make_unique_for_overwrite<node<T>[]>(capacity_));
    used_ = 0;
  }

  std::vector<std::unique_ptr<node<T>[]>> blocks_;
  std::size_t used_ = 0, capacity_ = 0;  // of the last block
  node<T>* free_ = nullptr;
};

template <class T>
inline node_pool<T> pool;

template <class T>
int size_of(const node<T>* t) {
  return t == nullptr ? 0 : t->size;
}

// All elements of a, then all of b. On equal priorities b's root goes on top.
// Sizes on the walked path are updated by what moved in or out (here and in
// split), which keeps size == 1 + size(left) + size(right) without reading
// the child off the path.
template <class T>
node<T>* merge(node<T>* a, node<T>* b) {
  if (a == nullptr) return b;
  if (b == nullptr) return a;
  if (a->priority > b->priority) {
    a->size += b->size;
    a->right = merge(a->right, b);
    return a;
  }
  b->size += a->size;
  b->left = merge(a, b->left);
  return b;
}

// (first k elements of t, the rest). k <= 0 gives (null, t); k >= size gives
// (t, null). Those two return at once: walking on would only rewrite the same
// sizes, so a cut at the front (split(t, 1), as pop_from_all does) stops at
// the first element instead of walking down its right subtree's left spine.
template <class T>
std::pair<node<T>*, node<T>*> split(node<T>* t, int k) {
  if (k <= 0) return {nullptr, t};
  if (k >= size_of(t)) return {t, nullptr};
  int l = size_of(t->left);
  if (k <= l) {
    auto [p, q] = split(t->left, k);
    t->left = q;
    t->size -= size_of(p);
    return {p, t};
  }
  auto [p, q] = split(t->right, k - l - 1);
  t->right = p;
  t->size -= size_of(q);
  return {t, q};
}

// Appends to acc every value of every queue of the row t, in row order. The
// row's nodes are released as their queues are taken, so t is gone after.
// Loops along right links; recurses only into left subtrees.
inline void restore(node<queue>* t, node<int>*& acc) {
  while (t != nullptr) {
    restore(t->left, acc);
    acc = merge(acc, t->value.root);
    node<queue>* next = t->right;
    pool<queue>.release(t);
    t = next;
  }
}

// A new row: every queue of t without its front value, queues left empty (or
// empty before) dropped, order kept. Queues are visited in post-order of t,
// each drawing one priority for its fresh row node, also when that node is
// discarded because the queue is empty. t's nodes and the front values are
// released.
inline node<queue>* pop_from_all(node<queue>* t) {
  if (t == nullptr) return nullptr;
  node<queue>* l = pop_from_all(t->left);
  node<queue>* r = pop_from_all(t->right);
  auto [front, rest] = split(t->value.root, 1);
  pool<int>.release(front);
  pool<queue>.release(t);
  node<queue>* fresh = pool<queue>.make(queue{rest});
  if (rest == nullptr) {
    pool<queue>.release(fresh);
    fresh = nullptr;
  }
  return merge(l, merge(fresh, r));
}
