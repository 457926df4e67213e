// region_check INPUT OUTPUT ANSWER: checks an answer of region_split.
//
// INPUT is the tree (n, n colours, n - 1 edges, 1-based); OUTPUT the answer
// to check: a group count K, then per group its size and its vertices.
// ANSWER, the reference output, is not read. The output is read as
// whitespace-separated tokens (line breaks and the spaces that end
// region_split's lines carry no meaning). It is accepted when it is a
// partition of 1..n into K non-empty groups, each connected in the tree, with
// at most two colours and only whole regions (a region: a maximal connected
// set of vertices of one colour). The group count is not compared with the
// least possible one.
//
// Exit status and the one line on stderr:
//   0  "ok: ..."              accepted
//   1  "wrong answer: ..."    well-formed, but not such a partition
//   2  "malformed output: ..." a token that is not a decimal integer, a
//                             number outside its range (K and sizes 0..n,
//                             vertices 1..n), output that ends inside the
//                             stated groups or goes on after them
//   3  "fail: ..."            wrong command line, unreadable files, or an
//                             INPUT that is not a tree
// Any bytes in OUTPUT give one of these verdicts.
//
// Time and memory O(size of INPUT + size of OUTPUT). Tested by
// tests/region_check_test.cpp and tests/region_cross_test.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

enum verdict { kOk = 0, kWrongAnswer = 1, kMalformed = 2, kFail = 3 };

[[noreturn]] void finish(verdict v, const std::string& message) {
  static const char* const prefix[] = {"ok: ", "wrong answer: ", "malformed output: ", "fail: "};
  std::fprintf(stderr, "%s%s\n", prefix[v], message.c_str());
  std::exit(v);
}

std::optional<std::string> read_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return text;
}

// Whitespace-separated tokens of a text, read as decimal integers.
class token_reader {
 public:
  enum status { kNumber, kEnd, kNotNumber };

  explicit token_reader(const std::string& text) : text_(text) {}

  // On kNumber, `value` is the token's value, clamped to +-(10^18): large
  // enough to be out of every range checked here. token() is the last token
  // (its first 20 bytes and "..." when it is long).
  status next(std::int64_t& value) {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) return kEnd;
    begin_ = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_])) ++pos_;
    std::size_t i = begin_;
    bool negative = false;
    if (text_[i] == '-' || text_[i] == '+') negative = text_[i++] == '-';
    if (i == pos_) return kNotNumber;
    constexpr std::int64_t kClamp = 1000000000000000000;
    std::int64_t magnitude = 0;
    for (; i < pos_; ++i) {
      if (text_[i] < '0' || text_[i] > '9') return kNotNumber;
      magnitude = magnitude > kClamp / 10 - 1 ? kClamp : magnitude * 10 + (text_[i] - '0');
    }
    value = negative ? -magnitude : magnitude;
    return kNumber;
  }
  std::string token() const {
    std::size_t length = pos_ - begin_;
    return length <= 24 ? text_.substr(begin_, length) : text_.substr(begin_, 20) + "...";
  }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  const std::string& text_;
  std::size_t pos_ = 0, begin_ = 0;
};

struct tree {
  int n = 0;
  std::vector<std::int64_t> colour;               // of vertex v (0-based)
  std::vector<std::pair<int, int>> edges;         // 0-based
  std::vector<std::vector<int>> adj;
};

int find(std::vector<int>& parent, int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

tree read_input(const std::string& text) {
  token_reader in(text);
  auto number = [&](std::int64_t low, std::int64_t high, const char* what) {
    std::int64_t x = 0;
    if (in.next(x) != token_reader::kNumber || x < low || x > high) {
      finish(kFail, std::string("INPUT: ") + what);
    }
    return x;
  };
  tree t;
  t.n = static_cast<int>(number(0, INT32_MAX, "no vertex count n >= 0"));
  for (int i = 0; i < t.n; ++i) t.colour.push_back(number(INT32_MIN, INT32_MAX, "a colour is missing"));
  t.adj.resize(t.n);
  std::vector<int> parent(t.n);
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i + 1 < t.n; ++i) {
    int a = static_cast<int>(number(1, t.n, "an edge is missing or names no vertex")) - 1;
    int b = static_cast<int>(number(1, t.n, "an edge is missing or names no vertex")) - 1;
    int ra = find(parent, a), rb = find(parent, b);
    if (ra == rb) finish(kFail, "INPUT: the edges do not form a tree");
    parent[ra] = rb;
    t.edges.push_back({a, b});
    t.adj[a].push_back(b);
    t.adj[b].push_back(a);
  }
  return t;
}

// The groups as stated in the output: group i is vertices[start[i] .. start[i+1]), 0-based.
struct groups {
  std::vector<std::size_t> start{0};
  std::vector<int> vertices;
  int count() const { return static_cast<int>(start.size()) - 1; }
};

groups read_output(const std::string& text, int n) {
  token_reader in(text);
  // `what` names the number for the verdict; it is only called on failure.
  auto number = [&](std::int64_t low, std::int64_t high, auto what) {
    std::int64_t x = 0;
    switch (in.next(x)) {
      case token_reader::kEnd: finish(kMalformed, "the output ends before " + what());
      case token_reader::kNotNumber: finish(kMalformed, what() + " is not a decimal integer");
      case token_reader::kNumber: break;
    }
    if (x < low || x > high) {
      finish(kMalformed, what() + " is " + in.token() + ", outside " +
                             std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<int>(x);
  };
  groups out;
  const int k = number(0, n, [] { return std::string("the group count"); });
  for (int i = 1; i <= k; ++i) {
    const int size = number(0, n, [&] { return "the size of group " + std::to_string(i); });
    for (int j = 1; j <= size; ++j) {
      out.vertices.push_back(number(1, n, [&] {
                               return "vertex " + std::to_string(j) + " of group " +
                                      std::to_string(i);
                             }) - 1);
    }
    out.start.push_back(out.vertices.size());
  }
  std::int64_t extra = 0;
  if (in.next(extra) != token_reader::kEnd) finish(kMalformed, "tokens follow the last group");
  return out;
}

void check_partition(const tree& t, const groups& out) {
  const int n = t.n;
  std::vector<int> group_of(n, -1);
  auto group = [](int i) { return "group " + std::to_string(i + 1); };
  for (int i = 0; i < out.count(); ++i) {
    if (out.start[i] == out.start[i + 1]) finish(kWrongAnswer, group(i) + " is empty");
    for (std::size_t j = out.start[i]; j < out.start[i + 1]; ++j) {
      int v = out.vertices[j];
      if (group_of[v] != -1) {
        finish(kWrongAnswer, "vertex " + std::to_string(v + 1) + " appears again in " + group(i));
      }
      group_of[v] = i;
    }
  }
  for (int v = 0; v < n; ++v) {
    if (group_of[v] == -1) finish(kWrongAnswer, "vertex " + std::to_string(v + 1) + " is in no group");
  }
  // Connectivity: a walk from each group's first vertex that stays inside the
  // group must reach all of it.
  std::vector<int> stack;
  std::vector<bool> reached(n, false);
  for (int i = 0; i < out.count(); ++i) {
    std::set<std::int64_t> colours;
    for (std::size_t j = out.start[i]; j < out.start[i + 1]; ++j) colours.insert(t.colour[out.vertices[j]]);
    if (colours.size() > 2) finish(kWrongAnswer, group(i) + " holds more than two colours");
    std::size_t seen = 0;
    stack.push_back(out.vertices[out.start[i]]);
    reached[stack.back()] = true;
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      ++seen;
      for (int y : t.adj[x]) {
        if (!reached[y] && group_of[y] == i) {
          reached[y] = true;
          stack.push_back(y);
        }
      }
    }
    if (seen != out.start[i + 1] - out.start[i]) finish(kWrongAnswer, group(i) + " is not connected");
  }
  for (auto [a, b] : t.edges) {
    if (t.colour[a] == t.colour[b] && group_of[a] != group_of[b]) {
      finish(kWrongAnswer, "vertices " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                               " share a region but not a group");
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) finish(kFail, "usage: region_check INPUT OUTPUT ANSWER");
  std::optional<std::string> input = read_file(argv[1]);
  if (!input) finish(kFail, std::string("cannot read INPUT ") + argv[1]);
  std::optional<std::string> output = read_file(argv[2]);
  if (!output) finish(kFail, std::string("cannot read OUTPUT ") + argv[2]);
  const tree t = read_input(*input);
  const groups out = read_output(*output, t.n);
  check_partition(t, out);
  finish(kOk, std::to_string(t.n) + " vertices in " + std::to_string(out.count()) + " groups");
}
