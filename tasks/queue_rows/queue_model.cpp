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
      std::size_t keep = static_cast<std::size_t>(std::clamp<long long>(b, 0, q.size()));
      std::deque<int> rest(q.begin() + static_cast<long>(keep), q.end());
      q.resize(keep);
      row.insert(row.begin() + static_cast<long>(at) + 1, std::move(rest));
    } else {
      std::deque<int> all;
      for (const std::deque<int>& q : row) all.insert(all.end(), q.begin(), q.end());
      row.assign(1, std::move(all));
      // Once the input has ended every further command is the same join.
      if (ended) break;
    }
  }
  return {out.str(), 0};
}
