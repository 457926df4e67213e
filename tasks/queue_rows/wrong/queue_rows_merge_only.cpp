// queue_rows_merge_only, a wrong solution: it takes the word "merge" of the
// examples for the only join and skips every other word that is not a
// command ("Push", "POP", "cuts", "7", ...), where each of them joins all
// queues. It must get WA.
//
// The rest is queue_rows's own treaps. Where its row, which has gone
// wrong, holds no value to pop it prints 0, and where it holds no queue to
// cut it cuts an empty one, so the fault shows as a wrong answer and not a
// crash.
#include <iostream>
#include <string>

#include "treap.h"

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n, m;
  std::cin >> n >> m;
  tree<queue> row = pool<queue>.make(queue{nullptr});
  for (int i = 0; i < n; ++i) {
    int v;
    std::cin >> v;
    row.value().root = merge(row.value().root, pool<int>.make(v));
  }
  for (int i = 0; i < m; ++i) {
    std::string word;
    std::cin >> word;
    if (word == "push") {
      int x;
      std::cin >> x;
      tree<queue> last = row;
      while (last != nullptr && last->right != nullptr) last = last->right;
      if (last == nullptr) last = row = pool<queue>.make(queue{nullptr});
      last.value().root = merge(last.value().root, pool<int>.make(x));
    } else if (word == "pop") {
      tree<queue> first = row;
      while (first != nullptr && first->left != nullptr) first = first->left;
      tree<int> front = first == nullptr ? nullptr : first.value().root;
      while (front != nullptr && front->left != nullptr) front = front->left;
      std::cout << (front == nullptr ? 0 : front.value()) << '\n';
      row = pop_from_all(row);
    } else if (word == "cut") {
      int a, b;
      std::cin >> a >> b;
      if (row == nullptr) row = pool<queue>.make(queue{nullptr});
      auto [l, r] = split(row, a);
      auto [ll, x] = split(l, l->size - 1);
      auto [p, q] = split(x.value().root, b);
      pool<queue>.release(x);
      tree<queue> right = merge(pool<queue>.make(queue{q}), r);
      tree<queue> left = merge(ll, pool<queue>.make(queue{p}));
      row = merge(left, right);
    } else if (word == "merge") {
      tree<int> all = nullptr;
      restore(row, all);
      row = pool<queue>.make(queue{all});
    }
  }
  return 0;
}
