// region_split_every_region: a wrong solution of region_split (expected: WA).
// The contestant's mistake: it reads "every group is a union of whole
// regions" as the answer itself and prints every region as a group of its
// own, a valid partition with more groups than the least on most trees.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

}  // namespace

// Whole standard input, read as non-negative or negative decimal integers.
struct reader {
  std::string text;
  std::size_t at = 0;
  reader() {
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, got);
  }
  int next() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    long long x = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') x = x * 10 + (text[at++] - '0');
    return static_cast<int>(negative ? -x : x);
  }
};

// Lists stored back to back: list i is items[start[i] .. start[i + 1]).
struct lists {
  std::vector<int> start, items;
};

int main() {
  reader in;
  const int n = in.next();
  std::vector<int> c(n), comp(n, -1), ends;
  for (int& x : c) x = in.next();
  for (int i = 0; i + 1 < n; ++i) {
    ends.push_back(in.next() - 1);
    ends.push_back(in.next() - 1);
  }
  lists adj;
  adj.start.assign(n + 1, 0);
  for (int x : ends) ++adj.start[x + 1];
  for (int i = 0; i < n; ++i) adj.start[i + 1] += adj.start[i];
  adj.items.resize(ends.size());
  {
    std::vector<int> next(adj.start.begin(), adj.start.end() - 1);
    for (std::size_t e = 0; e < ends.size(); e += 2) {
      adj.items[next[ends[e]]++] = ends[e + 1];
      adj.items[next[ends[e + 1]]++] = ends[e];
    }
  }
  int k = 0;
  std::vector<int> stack;
  for (int i = 0; i < n; ++i) {
    if (comp[i] != -1) continue;
    stack.push_back(i);
    comp[i] = k;
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      for (int e = adj.start[x]; e < adj.start[x + 1]; ++e) {
        const int y = adj.items[e];
        if (comp[y] == -1 && c[y] == c[x]) {
          comp[y] = k;
          stack.push_back(y);
        }
      }
    }
    ++k;
  }
  lists members;
  members.start.assign(k + 1, 0);
  for (int v = 0; v < n; ++v) ++members.start[comp[v] + 1];
  for (int r = 0; r < k; ++r) members.start[r + 1] += members.start[r];
  members.items.resize(n);
  {
    std::vector<int> next(members.start.begin(), members.start.end() - 1);
    for (int v = 0; v < n; ++v) members.items[next[comp[v]]++] = v;
  }
  std::vector<std::vector<int>> answer(k);  // every region a group of its own
  for (int r = 0; r < k; ++r) answer[r].push_back(r);
  std::string out = std::to_string(answer.size()) + "\n";
  char digits[16];
  for (const std::vector<int>& group : answer) {
    int size = 0;
    for (int r : group) size += members.start[r + 1] - members.start[r];
    out.append(digits, std::to_chars(digits, digits + 16, size).ptr) += ' ';
    for (int r : group) {
      for (int i = members.start[r]; i < members.start[r + 1]; ++i) {
        out.append(digits, std::to_chars(digits, digits + 16, members.items[i] + 1).ptr) += ' ';
      }
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}
