// region_check INPUT OUTPUT ANSWER: checks an answer of region_split.
// region_check INPUT ANSWER FEEDBACK_DIR < OUTPUT: the same check as a judge
// package's output validator (tools/protocol/protocol.h), chosen when the
// third argument is an existing folder.
//
// INPUT is the tree (n, n colours, n - 1 edges, 1-based). OUTPUT, the answer
// to check, and ANSWER, the reference, are both in region_split's output
// format: a group count K, then per group its size and its vertices. Both
// are read as whitespace-separated tokens (line breaks and the spaces that
// end region_split's lines carry no meaning) by one reader
// (tools/protocol/token_reader.h), and checked by one partition check: a
// partition of 1..n into K non-empty groups, each connected in the tree,
// with at most two colours and only whole regions (a region: a maximal
// connected set of vertices of one colour), where the children that join a
// group's topmost region all come from one run of that region's children.
// The region tree is rooted at the region of vertex 1; the children of a
// region are ordered by the number of the vertex on the child's side of the
// connecting edge, and a run is a maximal stretch of consecutive children
// of one colour (two runs may share a colour when another colour stands
// between them). Below the topmost region the two-colour rule alone decides
// which children may join. Then OUTPUT's K is compared with ANSWER's: more
// is a wrong answer, fewer means the reference is not the least.
//
// Exit status and the one line on stderr:
//   0  "ok: ..."              accepted: a partition as above with ANSWER's K
//   1  "wrong answer: ..."    well-formed, but not such a partition, or more
//                             groups than ANSWER
//   2  "malformed output: ..." a token that is not a decimal integer, a
//                             number outside its range (K and sizes 0..n,
//                             vertices 1..n), output that ends inside the
//                             stated groups or goes on after them
//   3  "fail: ..."            wrong command line, unreadable files, an INPUT
//                             that is not a tree, an ANSWER that is
//                             malformed or not such a partition, or an
//                             OUTPUT with fewer groups than ANSWER
// ANSWER is checked before OUTPUT, so a broken reference is always a fail.
// Any bytes in OUTPUT give one of these verdicts. A file that cannot be read
// (missing, a folder) is a fail, never an exception.
//
// In the package's form OUTPUT is standard input and the statuses are the
// package's: 42 for ok, 43 for a wrong answer or malformed output, 3 for a
// fail; the line also goes to FEEDBACK_DIR/judgemessage.txt (a fail, exit
// 3, when it cannot be written).
//
// Time and memory O(size of INPUT + size of OUTPUT + size of ANSWER); no
// recursion, so a tree of 10^6 vertices needs no large stack. Tested by
// tasks/region_split/tests/region_check_test.cpp and
// tasks/region_split/tests/region_cross_test.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol.h"
#include "token_reader.h"

namespace {

enum verdict { kOk = 0, kWrongAnswer = 1, kMalformed = 2, kFail = protocol::failure };

const char* const verdict_prefix[] = {"ok: ", "wrong answer: ", "malformed output: ", "fail: "};

// The checker's own form until main reads its command line.
protocol::judge_form form(verdict_prefix[kFail]);

[[noreturn]] void finish(verdict v, const std::string& message) {
  form.finish(v, verdict_prefix[v] + message);
}

std::string read_or_fail(const char* name, const char* path) {
  std::optional<std::string> text = protocol::read_file(path);
  if (!text) finish(kFail, std::string("cannot read ") + name + " " + path);
  return *text;
}

// A token's value as this checker reads numbers: an optional sign and
// decimal digits, clamped to +-(10^18), which is out of every range checked
// here; nothing when the (non-empty) token is not of that form.
std::optional<std::int64_t> decimal(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (token[0] == '-' || token[0] == '+') negative = token[i++] == '-';
  if (i == token.size()) return std::nullopt;
  constexpr std::int64_t kClamp = 1000000000000000000;
  std::int64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    magnitude = magnitude > kClamp / 10 - 1 ? kClamp : magnitude * 10 + (token[i] - '0');
  }
  return negative ? -magnitude : magnitude;
}

// A token as a message quotes it: its first 20 bytes and "..." when long.
std::string shown(std::string_view token) {
  if (token.size() <= 24) return std::string(token);
  return std::string(token.substr(0, 20)) + "...";
}

struct tree {
  int n = 0;
  std::vector<std::int64_t> colour;               // of vertex v (0-based)
  std::vector<std::pair<int, int>> edges;         // 0-based
  // The neighbours of v are adj[adj_start[v] .. adj_start[v + 1]), in the
  // order of the edges: one array, not a vector per vertex.
  std::vector<int> adj_start, adj;
};

int find(std::vector<int>& parent, int x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

tree read_input(const std::string& text) {
  protocol::token_reader in(text);
  auto number = [&](std::int64_t low, std::int64_t high, const char* what) {
    const std::string_view token = in.next();
    const std::optional<std::int64_t> x = token.empty() ? std::nullopt : decimal(token);
    if (!x || *x < low || *x > high) finish(kFail, std::string("INPUT: ") + what);
    return *x;
  };
  tree t;
  t.n = static_cast<int>(number(0, INT32_MAX, "no vertex count n >= 0"));
  for (int i = 0; i < t.n; ++i) t.colour.push_back(number(INT32_MIN, INT32_MAX, "a colour is missing"));
  std::vector<int> parent(t.n);
  std::iota(parent.begin(), parent.end(), 0);
  t.adj_start.assign(t.n + 1, 0);
  for (int i = 0; i + 1 < t.n; ++i) {
    int a = static_cast<int>(number(1, t.n, "an edge is missing or names no vertex")) - 1;
    int b = static_cast<int>(number(1, t.n, "an edge is missing or names no vertex")) - 1;
    int ra = find(parent, a), rb = find(parent, b);
    if (ra == rb) finish(kFail, "INPUT: the edges do not form a tree");
    parent[ra] = rb;
    t.edges.push_back({a, b});
    ++t.adj_start[a + 1];
    ++t.adj_start[b + 1];
  }
  std::partial_sum(t.adj_start.begin(), t.adj_start.end(), t.adj_start.begin());
  t.adj.resize(2 * t.edges.size());
  std::vector<int> at(t.adj_start.begin(), t.adj_start.end());
  for (auto [a, b] : t.edges) {
    t.adj[at[a]++] = b;
    t.adj[at[b]++] = a;
  }
  return t;
}

// The region tree, seen from the vertices. With the tree rooted at vertex 1
// (0 here), every region but the root's is entered from its parent region
// through one vertex, the child's side of the connecting edge.
struct region_tree {
  std::vector<int> region;  // of vertex v, numbered by first vertex
  std::vector<int> first;   // smallest vertex of region r
  std::vector<int> up;      // of vertex v: its parent vertex, -1 for the root
  // Entry vertices in ascending order: the children of each region in their
  // order, interleaved across regions.
  std::vector<int> entries;
};

region_tree regions_of(const tree& t) {
  region_tree r;
  const int n = t.n;
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  for (auto [a, b] : t.edges) {
    if (t.colour[a] == t.colour[b]) parent[find(parent, a)] = find(parent, b);
  }
  r.region.assign(n, -1);
  std::vector<int> number_of(n, -1);
  for (int v = 0; v < n; ++v) {
    int& number = number_of[find(parent, v)];
    if (number == -1) {
      number = static_cast<int>(r.first.size());
      r.first.push_back(v);
    }
    r.region[v] = number;
  }
  r.up.assign(n, -1);
  std::vector<int> queue;
  if (n > 0) queue.push_back(0);
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int e = t.adj_start[queue[i]]; e < t.adj_start[queue[i] + 1]; ++e) {
      const int y = t.adj[e];
      if (y != 0 && r.up[y] == -1) {
        r.up[y] = queue[i];
        queue.push_back(y);
      }
    }
  }
  for (int v = 1; v < n; ++v) {
    if (r.region[v] != r.region[r.up[v]]) r.entries.push_back(v);
  }
  return r;
}

// A text that is not in region_split's output format, or a partition that is
// not of region_split's family; `message` says where.
struct malformed { std::string message; };
struct invalid { std::string message; };

// The groups as stated in a text: group i is vertices[start[i] .. start[i+1]), 0-based.
struct groups {
  std::vector<std::size_t> start{0};
  std::vector<int> vertices;
  int count() const { return static_cast<int>(start.size()) - 1; }
};

// Reads `text` (named `name` in the message for an early end); throws malformed.
groups read_groups(const std::string& text, int n, const std::string& name) {
  protocol::token_reader in(text);
  // `what` names the number for the message; it is only called on failure.
  auto number = [&](std::int64_t low, std::int64_t high, auto what) {
    const std::string_view token = in.next();
    if (token.empty()) throw malformed{name + " ends before " + what()};
    const std::optional<std::int64_t> x = decimal(token);
    if (!x) throw malformed{what() + " is not a decimal integer"};
    if (*x < low || *x > high) {
      throw malformed{what() + " is " + shown(token) + ", outside " + std::to_string(low) +
                      " to " + std::to_string(high)};
    }
    return static_cast<int>(*x);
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
  if (!in.next().empty()) throw malformed{"tokens follow the last group"};
  return out;
}

std::string group_name(int i) { return "group " + std::to_string(i + 1); }
std::string vertex_name(int v) { return "vertex " + std::to_string(v + 1); }

// Every vertex in exactly one non-empty group; returns the group of each vertex.
std::vector<int> group_of_vertices(int n, const groups& out) {
  std::vector<int> group_of(n, -1);
  for (int i = 0; i < out.count(); ++i) {
    if (out.start[i] == out.start[i + 1]) throw invalid{group_name(i) + " is empty"};
    for (std::size_t j = out.start[i]; j < out.start[i + 1]; ++j) {
      int v = out.vertices[j];
      if (group_of[v] != -1) throw invalid{vertex_name(v) + " appears again in " + group_name(i)};
      group_of[v] = i;
    }
  }
  for (int v = 0; v < n; ++v) {
    if (group_of[v] == -1) throw invalid{vertex_name(v) + " is in no group"};
  }
  return group_of;
}

// Connectivity: the tree edges inside a group form a forest, which is
// connected when it has one edge fewer than the group has vertices. One
// scan of the edges, where a walk through each group would jump around the
// tree.
void check_connected_two_colours(const tree& t, const groups& out, const std::vector<int>& group_of) {
  std::vector<std::size_t> inner_edges(out.count(), 0);
  for (auto [a, b] : t.edges) {
    if (group_of[a] == group_of[b]) ++inner_edges[group_of[a]];
  }
  for (int i = 0; i < out.count(); ++i) {
    // The first two colours met, and whether a third follows.
    const std::int64_t first = t.colour[out.vertices[out.start[i]]];
    std::optional<std::int64_t> second;
    for (std::size_t j = out.start[i]; j < out.start[i + 1]; ++j) {
      const std::int64_t c = t.colour[out.vertices[j]];
      if (c == first || c == second) continue;
      if (second) throw invalid{group_name(i) + " holds more than two colours"};
      second = c;
    }
    if (inner_edges[i] + 1 != out.start[i + 1] - out.start[i]) {
      throw invalid{group_name(i) + " is not connected"};
    }
  }
}

// With whole regions and connected groups, a group is a connected set of
// regions with one topmost region. A region is topmost when it is the root's
// or its entry vertex lies in another group than the vertex above it. The
// children that join a topmost region must stand in one run of its children.
void check_runs(const tree& t, const region_tree& r, const std::vector<int>& group_of) {
  const int k = static_cast<int>(r.first.size());
  auto joins = [&](int entry) { return group_of[entry] == group_of[r.up[entry]]; };
  std::vector<int> entry_of(k, -1);
  for (int w : r.entries) entry_of[r.region[w]] = w;
  // Per region: the number of runs of its children so far, the colour of the
  // last child, the first child that joined and the run it stands in.
  std::vector<int> runs(k, 0), joined(k, -1), joined_run(k, -1);
  std::vector<std::int64_t> last_colour(k);
  for (int w : r.entries) {  // ascending: each region's children in order
    const int parent = r.region[r.up[w]];
    if (runs[parent] == 0 || t.colour[w] != last_colour[parent]) ++runs[parent];
    last_colour[parent] = t.colour[w];
    const bool topmost = entry_of[parent] == -1 || !joins(entry_of[parent]);
    if (!topmost || !joins(w)) continue;
    if (joined[parent] == -1) {
      joined[parent] = w;
      joined_run[parent] = runs[parent];
    } else if (joined_run[parent] != runs[parent]) {
      throw invalid{group_name(group_of[w]) + " takes vertices " + std::to_string(joined[parent] + 1) +
                    " and " + std::to_string(w + 1) + " into the region of " +
                    vertex_name(r.first[parent]) + " from two runs of its children"};
    }
  }
}

// Throws invalid when `out` is not a partition of region_split's family.
void check_partition(const tree& t, const region_tree& r, const groups& out) {
  const std::vector<int> group_of = group_of_vertices(t.n, out);
  check_connected_two_colours(t, out, group_of);
  for (auto [a, b] : t.edges) {
    if (t.colour[a] == t.colour[b] && group_of[a] != group_of[b]) {
      throw invalid{"vertices " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                    " share a region but not a group"};
    }
  }
  check_runs(t, r, group_of);
}

}  // namespace

int main(int argc, char* argv[]) try {
  form = protocol::judge_form(argc, argv, verdict_prefix[kFail]);
  // After FEEDBACK_DIR, judges pass words of their own (the package's
  // flags, case_sensitive, ...), which this checker has no use for.
  if (form.package() ? argc < 4 : argc != 4) {
    finish(kFail, "usage: region_check INPUT OUTPUT ANSWER, or INPUT ANSWER FEEDBACK_DIR < OUTPUT");
  }
  const std::string input = read_or_fail("INPUT", argv[1]);
  std::string output, answer_text;
  if (!form.package()) {
    output = read_or_fail("OUTPUT", argv[2]);
    answer_text = read_or_fail("ANSWER", argv[3]);
  } else {
    answer_text = read_or_fail("ANSWER", argv[2]);
    std::optional<std::string> text = protocol::read_all(stdin);
    if (!text) finish(kFail, "cannot read OUTPUT on standard input: " + protocol::last_error());
    output = *text;
  }
  const tree t = read_input(input);
  const region_tree r = regions_of(t);

  int least = 0;
  try {
    const groups answer = read_groups(answer_text, t.n, "the answer");
    check_partition(t, r, answer);
    least = answer.count();
  } catch (const malformed& e) {
    finish(kFail, "ANSWER is malformed: " + e.message);
  } catch (const invalid& e) {
    finish(kFail, "ANSWER is not a valid partition: " + e.message);
  }

  int count = least;
  try {
    // The same bytes as the answer just checked read and check the same way.
    if (output != answer_text) {
      const groups out = read_groups(output, t.n, "the output");
      check_partition(t, r, out);
      count = out.count();
    }
  } catch (const malformed& e) {
    finish(kMalformed, e.message);
  } catch (const invalid& e) {
    finish(kWrongAnswer, e.message);
  }
  if (count > least) {
    finish(kWrongAnswer, std::to_string(count) + " groups, but the answer has " + std::to_string(least));
  }
  if (count < least) {
    finish(kFail, "OUTPUT has " + std::to_string(count) + " groups, fewer than ANSWER's " +
                      std::to_string(least) + ": the answer is not the least");
  }
  finish(kOk, std::to_string(t.n) + " vertices in " + std::to_string(count) + " groups");
} catch (const protocol::judge_form::end& e) {
  return e.status;
}
