// Implicit treap primitives of queue_rows: a sequence is the in-order sequence
// of a treap (left subtree, node, right subtree), positions are found through
// subtree sizes, and the shape comes from random heap priorities. A queue is a
// treap of int values; the row of queues is a treap of queue values.
//
// Conventions: a treap is handed around as its root, a tree<T>: a 32-bit
// index into pool<T>'s node array, where index 0 (null, written nullptr) is
// the empty sequence. t->size, t->priority, t->left and t->right reach the
// node's fields; t.value() its value. A count (split's k) is a number of
// elements from the front. Invariants kept by every function here: size ==
// 1 + size(left) + size(right), and no node has a smaller priority (signed)
// than a child. Passing a root to merge or split hands over the whole tree;
// the caller then uses only the roots that come back.
//
// Layout: the fields a merge or split walks (size, priority, both links) make
// a 16-byte node, four to a cache line and never split across two; values
// live in an array of their own, read only at a pop, a join and a cut. Slot 0
// is a node of size 0 that is never written, so size_of needs no test for
// null.
//
// Priorities: every node creation (node_pool::make) draws exactly one number
// from the global rnd, MT19937 seeded from seed = 3 before main; nothing else
// draws. So a given input always builds the same trees.
//
// Memory: a node that leaves the structure is released to its pool's free
// list and reused before the arrays grow, so memory follows the peak of live
// nodes: 16 + sizeof(T) bytes each, up to twice that while the arrays double.
// Handles stay valid when the arrays move; a reference from -> or value()
// lasts until the next make on the same pool.
//
// Time: merge and split visit one node per level, expected O(log n);
// restore does one merge<int> per queue; pop_from_all is linear in the number
// of queues (one split<int>, one creation and the merges that rebuild the
// row). merge and split loop; restore and pop_from_all recurse as deep as
// the row's treap is high.
//
// Tested by tasks/queue_rows/tests/treap_test.cpp (edge cases and invariants on random
// sequences) and end to end through queue_rows.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

template <class T>
struct node;

// The root of a treap of T: an index into pool<T>, 0 for the empty treap.
template <class T>
struct tree {
  std::uint32_t id = 0;

  tree() = default;
  tree(std::nullptr_t) {}  // NOLINT: nullptr is the empty treap, as a null root
  explicit tree(std::uint32_t i) : id(i) {}
  bool operator==(const tree& o) const { return id == o.id; }
  bool operator!=(const tree& o) const { return id != o.id; }

  node<T>* operator->() const;
  T& value() const;
};

template <class T>
struct node {
  int size;       // nodes in this subtree, this one included
  int priority;   // one output of rnd, bit for bit, compared signed
  tree<T> left;   // elements before this one, or null
  tree<T> right;  // elements after this one, or null
};

// One queue of the row: the root of its values' treap, null when empty.
struct queue {
  tree<int> root;
};

static_assert(sizeof(node<int>) == 16 && sizeof(node<queue>) == 16);

inline const std::uint32_t seed = 3;
inline std::mt19937 rnd(seed);

// Holds every node of one value type in one array (values in a parallel
// one) and takes released nodes back on a free list linked through `left`.
// The arrays double when full and are never shrunk.
template <class T>
class node_pool {
 public:
  node_pool() {
    nodes_.push_back(node<T>{0, 0, nullptr, nullptr});
    values_.emplace_back();
  }

  // A fresh node: size 1, the next output of rnd as priority, no children.
  tree<T> make(T value) {
    const node<T> fresh{1, static_cast<int>(rnd()), nullptr, nullptr};
    tree<T> t = free_;
    if (t != nullptr) {
      free_ = nodes_[t.id].left;
      nodes_[t.id] = fresh;
      values_[t.id] = value;
      return t;
    }
    assert(nodes_.size() < UINT32_MAX);
    t = tree<T>(static_cast<std::uint32_t>(nodes_.size()));
    nodes_.push_back(fresh);
    values_.push_back(value);
    return t;
  }

  // Takes back a node that no treap refers to any more; null is ignored.
  void release(tree<T> t) {
    if (t == nullptr) return;
    nodes_[t.id].left = free_;
    free_ = t;
  }

  node<T>& at(tree<T> t) {
    assert(t.id < nodes_.size());
    return nodes_[t.id];
  }

  T& value(tree<T> t) {
    assert(t != nullptr && t.id < values_.size());
    return values_[t.id];
  }

 private:
  std::vector<node<T>> nodes_;
  std::vector<T> values_;
  tree<T> free_;
};

template <class T>
inline node_pool<T> pool;

template <class T>
node<T>* tree<T>::operator->() const {
  return &pool<T>.at(*this);
}

template <class T>
T& tree<T>::value() const {
  return pool<T>.value(*this);
}

template <class T>
int size_of(tree<T> t) {
  return t->size;  // slot 0 has size 0
}

// All elements of a, then all of b. On equal priorities b's root goes on top.
// Walks down from the roots, hanging each node it passes at `slot` (the link
// the next node goes into), so no stack is used. Sizes on the walked path
// are updated by what moved in or out (here and in split), which keeps
// size == 1 + size(left) + size(right) without reading the child off the
// path.
template <class T>
tree<T> merge(tree<T> a, tree<T> b) {
  tree<T> root;
  tree<T>* slot = &root;  // links into the node array: nothing is made here
  while (a != nullptr && b != nullptr) {
    if (a->priority > b->priority) {
      a->size += b->size;
      *slot = a;
      slot = &a->right;
      a = a->right;
    } else {
      b->size += a->size;
      *slot = b;
      slot = &b->left;
      b = b->left;
    }
  }
  *slot = a == nullptr ? b : a;
  return root;
}

// (first k elements of t, the rest). k <= 0 gives (null, t); k >= size gives
// (t, null). Those two end the walk at once: walking on would only rewrite
// the same sizes, so a cut at the front (split(t, 1), as pop_from_all does)
// stops at the first element instead of walking down its right subtree's
// left spine. At a node with 0 < k < size, the node goes to the second piece
// when k <= size(left) (and gives up the k elements that leave its left
// subtree), else to the first (keeping exactly k); the walk goes on below it
// with the count that is left, hanging nodes at one slot per piece.
template <class T>
std::pair<tree<T>, tree<T>> split(tree<T> t, int k) {
  tree<T> first, second;
  tree<T>* first_slot = &first;
  tree<T>* second_slot = &second;
  while (true) {
    if (k <= 0) {
      *first_slot = nullptr;
      *second_slot = t;
      break;
    }
    if (k >= size_of(t)) {
      *first_slot = t;
      *second_slot = nullptr;
      break;
    }
    const int l = size_of(t->left);
    if (k <= l) {
      t->size -= k;
      *second_slot = t;
      second_slot = &t->left;
      t = t->left;
    } else {
      t->size = k;
      k -= l + 1;
      *first_slot = t;
      first_slot = &t->right;
      t = t->right;
    }
  }
  return {first, second};
}

// Appends to acc every value of every queue of the row t, in row order. The
// row's nodes are released as their queues are taken, so t is gone after.
// Loops along right links; recurses only into left subtrees.
inline void restore(tree<queue> t, tree<int>& acc) {
  while (t != nullptr) {
    restore(t->left, acc);
    acc = merge(acc, t.value().root);
    tree<queue> next = t->right;
    pool<queue>.release(t);
    t = next;
  }
}

// A new row: every queue of t without its front value, queues left empty (or
// empty before) dropped, order kept. Queues are visited in post-order of t,
// each drawing one priority for its fresh row node, also when that node is
// discarded because the queue is empty. t's nodes and the front values are
// released.
inline tree<queue> pop_from_all(tree<queue> t) {
  if (t == nullptr) return nullptr;
  tree<queue> l = pop_from_all(t->left);
  tree<queue> r = pop_from_all(t->right);
  auto [front, rest] = split(t.value().root, 1);
  pool<int>.release(front);
  pool<queue>.release(t);
  tree<queue> fresh = pool<queue>.make(queue{rest});
  if (rest == nullptr) {
    pool<queue>.release(fresh);
    fresh = nullptr;
  }
  return merge(l, merge(fresh, r));
}
