// Plain model of queue_rows; see queue_model.h.
#include "queue_model.h"

#include <algorithm>
#include <deque>
#include <sstream>
#include <vector>

queue_model_result run_queue_model(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  auto failed = [&out] { return queue_model_result{out.str(), 1}; };
  int n, m;
  if (!(in >> n >> m)) return failed();
  std::vector<std::deque<int>> row(1);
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
      std::vector<std::deque<int>> next;
      for (std::deque<int>& q : row) {
        if (!q.empty()) q.pop_front();
        if (!q.empty()) next.push_back(std::move(q));
      }
      row = std::move(next);
    } else if (word == "cut") {
      int a, b;
      if (!(in >> a >> b)) return failed();
      if (row.empty() || a < 1) return failed();
      std::size_t at = std::min<std::size_t>(a, row.size()) - 1;
      std::deque<int>& q = row[at];
      const long keep = std::clamp<long long>(b, 0, q.size());
      // Copy the shorter side out: a cut costs min(b, length - b).
      std::deque<int> part;
      if (keep <= static_cast<long>(q.size()) - keep) {
        part.assign(q.begin(), q.begin() + keep);
        q.erase(q.begin(), q.begin() + keep);
        row.insert(row.begin() + static_cast<long>(at), std::move(part));
      } else {
        part.assign(q.begin() + keep, q.end());
        q.erase(q.begin() + keep, q.end());
        row.insert(row.begin() + static_cast<long>(at) + 1, std::move(part));
      }
    } else {
      // Join onto the longest queue: the others are copied in front of it or
      // behind it, in order, so a join costs the values outside it.
      const auto longest = std::max_element(row.begin(), row.end(), [](const auto& x, const auto& y) {
        return x.size() < y.size();
      });
      std::deque<int> all;
      if (longest != row.end()) {
        all = std::move(*longest);
        for (auto q = std::make_reverse_iterator(longest); q != row.rend(); ++q) {
          all.insert(all.begin(), q->begin(), q->end());
        }
        for (auto q = longest + 1; q != row.end(); ++q) all.insert(all.end(), q->begin(), q->end());
      }
      row.assign(1, std::move(all));
      // Once the input has ended every further command is the same join.
      if (ended) break;
    }
  }
  return {out.str(), 0};
}
