// region_split_every_region: a wrong solution of region_split (expected: WA).
// The contestant's mistake: it reads "every group is a union of whole
// regions" as the answer itself and prints every region as a group of its
// own, a valid partition with more groups than the least on most trees.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>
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
  ends.reserve(2 * static_cast<std::size_t>(n));
  for (int i = 0; i + 1 < n; ++i) {
    ends.push_back(in.next() - 1);
    ends.push_back(in.next() - 1);
  }
  std::string().swap(in.text);  // the input text is no longer needed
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
  std::vector<int> group_of(k);  // every region a group of its own
  std::iota(group_of.begin(), group_of.end(), 0);
  const int groups = k;
  // Regions by group: group i is order[first[i] .. first[i + 1]).
  std::vector<int> first(groups + 1, 0), order(k);
  for (int r = 0; r < k; ++r) ++first[group_of[r] + 1];
  for (int i = 0; i < groups; ++i) first[i + 1] += first[i];
  {
    std::vector<int> next(first.begin(), first.end() - 1);
    for (int r = 0; r < k; ++r) order[next[group_of[r]]++] = r;
  }
  std::string out = std::to_string(groups) + "\n";
  char digits[16];
  for (int i = 0; i < groups; ++i) {
    int size = 0;
    for (int j = first[i]; j < first[i + 1]; ++j) {
      size += members.start[order[j] + 1] - members.start[order[j]];
    }
    out.append(digits, std::to_chars(digits, digits + 16, size).ptr) += ' ';
    for (int j = first[i]; j < first[i + 1]; ++j) {
      for (int m = members.start[order[j]]; m < members.start[order[j] + 1]; ++m) {
        out.append(digits, std::to_chars(digits, digits + 16, members.items[m] + 1).ptr) += ' ';
      }
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}
