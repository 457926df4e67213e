// queue_rows in its plain form, for bench/queue_rows.sh to measure against:
// the same implicit treaps (same merge, split, pop and join, the same one
// priority draw per node creation from MT19937 seeded with 3) with one heap
// allocation per node, freed when the node leaves the structure. Reads a
// script that keeps queue_rows's contract (no error handling) and prints
// what queue_rows prints for it.
//
// Time: as queue_rows. Memory: one allocation (node plus allocator header)
// per live value and per live queue.
// Tested by bench/queue_rows.sh, which checks its output equals queue_rows's.
#include <iostream>
#include <random>
#include <string>
#include <utility>

namespace plain {

std::mt19937 rnd(3);

template <class T>
struct node {
  int size;
  int priority;
  T value;
  node* left;
  node* right;
};

struct queue {
  node<int>* root;
};

template <class T>
node<T>* make(T value) {
  return new node<T>{1, static_cast<int>(rnd()), value, nullptr, nullptr};
}

template <class T>
int size_of(const node<T>* t) {
  return t == nullptr ? 0 : t->size;
}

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

void restore(node<queue>* t, node<int>*& acc) {
  while (t != nullptr) {
    restore(t->left, acc);
    acc = merge(acc, t->value.root);
    node<queue>* next = t->right;
    delete t;
    t = next;
  }
}

node<queue>* pop_from_all(node<queue>* t) {
  if (t == nullptr) return nullptr;
  node<queue>* l = pop_from_all(t->left);
  node<queue>* r = pop_from_all(t->right);
  auto [front, rest] = split(t->value.root, 1);
  delete front;
  delete t;
  node<queue>* fresh = make(queue{rest});
  if (rest == nullptr) {
    delete fresh;
    fresh = nullptr;
  }
  return merge(l, merge(fresh, r));
}

}  // namespace plain

int main() {
  using namespace plain;
  int n = 0, m = 0;
  std::cin >> n >> m;
  node<queue>* row = make(queue{nullptr});
  for (int i = 0; i < n; ++i) {
    int v;
    std::cin >> v;
    row->value.root = merge(row->value.root, make(v));
  }
  for (int command = 0; command < m; ++command) {
    std::string word;
    bool ended = !(std::cin >> word);
    if (word == "push") {
      int x;
      std::cin >> x;
      node<queue>* last = row;
      while (last != nullptr && last->right != nullptr) last = last->right;
      if (last == nullptr) last = row = make(queue{nullptr});
      last->value.root = merge(last->value.root, make(x));
    } else if (word == "pop") {
      node<queue>* first = row;
      while (first->left != nullptr) first = first->left;
      node<int>* front = first->value.root;
      while (front->left != nullptr) front = front->left;
      std::cout << front->value << '\n';
      row = pop_from_all(row);
    } else if (word == "cut") {
      int a, b;
      std::cin >> a >> b;
      auto [l, r] = split(row, a);
      auto [ll, x] = split(l, l->size - 1);
      auto [p, q] = split(x->value.root, b);
      delete x;
      node<queue>* right = merge(make(queue{q}), r);
      node<queue>* left = merge(ll, make(queue{p}));
      row = merge(left, right);
    } else {
      node<int>* all = nullptr;
      restore(row, all);
      row = make(queue{all});
      if (ended) break;
    }
  }
  return 0;
}
