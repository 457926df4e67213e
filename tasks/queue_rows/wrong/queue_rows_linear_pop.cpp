// queue_rows_linear_pop, a slow solution: right, but it keeps each queue in
// a vector and a pop erases the front of every queue, shifting all the
// values left behind it: a pop costs the number of values in the row, not
// the number of queues. Half a million pops on a queue of 10^6 values are
// about 10^12 moves. Its cuts copy the rest of the queue and its joins
// every value, as slow on long queues. It must get TL.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int n, m;
  std::cin >> n >> m;
  std::vector<std::vector<int>> row(1);
  for (int i = 0; i < n; ++i) {
    int x;
    std::cin >> x;
    row[0].push_back(x);
  }
  for (int i = 0; i < m; ++i) {
    std::string word;
    std::cin >> word;
    if (word == "push") {
      int x;
      std::cin >> x;
      if (row.empty()) row.emplace_back();
      row.back().push_back(x);
    } else if (word == "pop") {
      std::cout << row[0].front() << '\n';
      std::vector<std::vector<int>> next;
      for (std::vector<int>& q : row) {
        if (!q.empty()) q.erase(q.begin());
        if (!q.empty()) next.push_back(std::move(q));
      }
      row = std::move(next);
    } else if (word == "cut") {
      long long a, b;
      std::cin >> a >> b;
      const std::size_t at = static_cast<std::size_t>(std::min<long long>(a, row.size()) - 1);
      std::vector<int>& q = row[at];
      const long long keep = std::clamp<long long>(b, 0, static_cast<long long>(q.size()));
      std::vector<int> rest(q.begin() + keep, q.end());
      q.resize(static_cast<std::size_t>(keep));
      row.insert(row.begin() + static_cast<long>(at) + 1, std::move(rest));
    } else {
      std::vector<int> all;
      for (const std::vector<int>& q : row) all.insert(all.end(), q.begin(), q.end());
      row.assign(1, std::move(all));
    }
  }
  return 0;
}
