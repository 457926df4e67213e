// The test generators end to end: every generator and shape at a few sizes
// (n = 1 included) writes a valid test that reads back to the same text,
// the same command line gives the same bytes and another seed argument
// another test, and each shape really has its shape. Bad options end with
// the fail verdict. pathtree_maker's and children_gen's trees read as
// children lists whose root is the one root_report prints (children_gen's
// at 1, at n or inside, as asked), and generated scripts run through the
// plain model of queue_rows.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "children_list.h"
#include "circle.h"
#include "coloured_tree.h"
#include "queue_model.h"
#include "queue_script.h"
#include "sequence.h"
#include "support/process.h"

namespace {

using tasks::queue_rows::run_queue_model;

// Size 1 has no neighbours or edges and 2 has a single pair. From 7 up most shapes must differ
// between seeds, and 300 is large enough for the checks on how often something occurs.
const std::vector<int> kSizes = {1, 2, 7, 300};

// Runs a generator with `args`; fails the test unless it exits 0 silently.
std::string generate(const std::string& program, const std::vector<std::string>& args) {
  // The checks below are EXPECT, not ASSERT, because a fatal assertion cannot be used in a
  // function that returns a value. After a failure the caller still gets whatever was printed.
  run_result r = run_program(program_path(program), args);
  EXPECT_EQ(r.exit_code, 0) << program << " " << testing::PrintToString(args) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

// The checks every generator passes for one command line `args` (without
// the seed): valid text that writes back the same, the same bytes twice,
// and (when `can_differ`) other bytes for another seed. Returns the test.
template <typename Test>
Test check_generated(const std::string& program, std::vector<std::string> args, bool can_differ,
                     Test (*parse)(const std::string&), std::string (*write)(const Test&)) {
  // The seed goes last, after all options, so the two command lines differ in that one argument
  // only.
  std::vector<std::string> seed1 = args, seed2 = args;
  seed1.push_back("1");
  seed2.push_back("2");
  const std::string text = generate(program, seed1);
  const std::string where = program + " " + testing::PrintToString(seed1);
  // If parsing throws, this empty test is what the caller receives. The size assertions in the
  // callers then stop before a shape check indexes into it.
  Test t{};
  try {
    t = parse(text);
  } catch (const formats::format_error& e) {
    ADD_FAILURE() << where << ": " << e.what();
    return t;
  }
  // Comparing the rewritten text with the original also pins spacing and line ends, which a parser
  // alone might let pass.
  EXPECT_EQ(write(t), text) << where;
  EXPECT_EQ(generate(program, seed1), text) << where;
  // Callers pass false where two seeds may rightly give the same test, for instance when only one
  // sequence fits the options.
  if (can_differ) { EXPECT_NE(generate(program, seed2), text) << where; }
  return t;
}

TEST(SequenceGen, Shapes) {
  using check = std::function<void(const std::vector<int>&, int)>;
  // A negative max means that no -max option is passed, for the shapes that are run without it.
  struct Shape { std::string name; int max; check holds; };
  auto in_range = [](int lo, int hi) {
    // The bounds are captured by value because the returned check outlives the call to in_range.
    return [lo, hi](const std::vector<int>& a, int) {
      for (int v : a) EXPECT_TRUE(v >= lo && v <= hi) << v;
    };
  };
  // For "negative" the bounds follow from -1 - max: a max of 5 gives -6..-1, and 2147483647 gives
  // exactly INT_MIN..-1 without overflow.
  const std::vector<Shape> shapes = {
      {"random", 1000, in_range(0, 1000)},
      {"sorted", 1000, [](const std::vector<int>& a, int) {
         EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
       }},
      {"reversed", 1000, [](const std::vector<int>& a, int) {
         // Sorted when read backwards means non-increasing, so equal neighbours are accepted.
         EXPECT_TRUE(std::is_sorted(a.rbegin(), a.rend()));
       }},
      {"equal", 1000, [](const std::vector<int>& a, int) {
         EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 1u);
       }},
      {"zigzag", 1000, [](const std::vector<int>& a, int) {
         // Even positions must rise strictly and odd ones must not rise: a[0] < a[1], a[1] >=
         // a[2], a[2] < a[3].
         for (std::size_t i = 0; i + 1 < a.size(); ++i) {
           EXPECT_EQ(a[i] < a[i + 1], i % 2 == 0) << i;
         }
       }},
      {"zigzag", 0, [](const std::vector<int>& a, int) {
         // With max 0 there is no room to alternate, so the strict check above cannot apply and
         // all values must be 0.
         EXPECT_EQ(std::count(a.begin(), a.end(), 0), static_cast<long>(a.size()));
       }},
      {"increasing", 400, [](const std::vector<int>& a, int) {
         for (std::size_t i = 0; i + 1 < a.size(); ++i) EXPECT_LT(a[i], a[i + 1]) << i;
         for (int v : a) EXPECT_TRUE(v >= 0 && v <= 400) << v;
       }},
      {"decreasing", 299, [](const std::vector<int>& a, int) {  // at n = 300, n - 1..0
         // With n = 300 and max 299 the 300 distinct values must be all of 0..299, which leaves
         // one possible sequence. That is why can_differ excludes this case below.
         for (std::size_t i = 0; i + 1 < a.size(); ++i) EXPECT_GT(a[i], a[i + 1]) << i;
         for (int v : a) EXPECT_TRUE(v >= 0 && v <= 299) << v;
       }},
      {"negative", 5, in_range(-6, -1)},
      {"negative", 2147483647, in_range(INT_MIN, -1)},
      {"permutation", -1, [](const std::vector<int>& a, int n) {
         std::vector<int> sorted = a;
         std::sort(sorted.begin(), sorted.end());
         // After sorting, position i must hold i, so each of 0..n-1 occurs exactly once. Indexing
         // up to n is valid because the size is asserted before the check runs.
         for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i);
       }},
      {"small", -1, [](const std::vector<int>& a, int n) {
         for (int v : a) EXPECT_TRUE(v >= 0 && v <= n) << v;
       }},
      {"extreme", -1, [](const std::vector<int>& a, int n) {
         const long special = std::count_if(a.begin(), a.end(), [](int v) {
           return v == INT_MIN || v == INT_MAX || v == 0 || v == -1;
         });
         if (n >= 300) {
           // At n = 300 between 151 and 299 values must be special: most of them, yet with some
           // ordinary values mixed in.
           EXPECT_GT(special, n / 2);
           EXPECT_LT(special, n);
         }
       }},
  };
  for (const Shape& s : shapes) {
    for (int n : kSizes) {
      std::vector<std::string> args = {"-n", std::to_string(n), "-shape", s.name};
      if (s.max >= 0) args.insert(args.end(), {"-max", std::to_string(s.max)});
      // Below 7 values two seeds could coincide by chance, and with max 0 every seed gives all
      // zeros.
      const bool can_differ = n >= 7 && s.max != 0 && !(s.name == "decreasing" && n == 300);
      sequence::test t = check_generated("sequence_gen", args, can_differ, sequence::parse,
                                         sequence::write);
      ASSERT_EQ(t.values.size(), static_cast<std::size_t>(n)) << s.name;
      s.holds(t.values, n);
    }
  }
}

std::vector<int> degrees(const coloured_tree::test& t) {
  // Vertices are numbered from 1, so slot 0 is unused and stays 0. It disturbs neither a maximum
  // nor a count of vertices with degree 1.
  std::vector<int> d(t.colours.size() + 1, 0);
  for (auto [a, b] : t.edges) ++d[a], ++d[b];
  return d;
}

TEST(TreeGen, Shapes) {
  using check = std::function<void(const coloured_tree::test&, int)>;
  // A negative number of colours means that no -colours option is passed.
  struct Shape { std::string name; int colours; check holds; };
  auto max_degree = [](const coloured_tree::test& t) {
    std::vector<int> d = degrees(t);
    return *std::max_element(d.begin(), d.end());
  };
  const std::vector<Shape> shapes = {
      {"random", 3, [](const coloured_tree::test& t, int) {
         for (int c : t.colours) EXPECT_TRUE(c >= 1 && c <= 3) << c;
       }},
      {"random", 1, [](const coloured_tree::test& t, int) {
         for (int c : t.colours) EXPECT_EQ(c, 1);
       }},
      {"path", 2, [&](const coloured_tree::test& t, int n) {
         // A tree in which no vertex has more than two neighbours is a path.
         EXPECT_LE(max_degree(t), 2);
         // The numbers are shuffled: not the path 1-2-..-n.
         if (n >= 300) {
           EXPECT_TRUE(std::any_of(t.edges.begin(), t.edges.end(),
                                   [](auto e) { return std::abs(e.first - e.second) != 1; }));
         }
       }},
      {"star", 2, [&](const coloured_tree::test& t, int n) {
         if (n >= 2) { EXPECT_EQ(max_degree(t), n - 1); }
       }},
      {"caterpillar", 3, [](const coloured_tree::test& t, int) {
         // Without its leaves it is a path.
         std::vector<int> d = degrees(t);
         // Counts for each vertex only the neighbours that are not leaves, and only if it is no
         // leaf itself. At most two of them everywhere means the remaining spine does not branch.
         // For n = 2 both ends are leaves and all counts stay 0.
         std::vector<int> inner(d.size(), 0);
         for (auto [a, b] : t.edges) {
           if (d[a] > 1 && d[b] > 1) ++inner[a], ++inner[b];
         }
         EXPECT_LE(*std::max_element(inner.begin(), inner.end()), 2);
       }},
      {"binary", 2, [&](const coloured_tree::test& t, int n) {
         EXPECT_LE(max_degree(t), 3);
         std::vector<int> d = degrees(t);
         // Leaves are the vertices of degree 1: n = 7 has 4 and n = 300 has 150. Smaller trees are
         // left out because the formula fails there: for n = 2 the root has degree 1 too, giving 2
         // instead of 1.
         if (n >= 3) { EXPECT_EQ(std::count(d.begin(), d.end(), 1), (n + 1) / 2); }
       }},
      {"alternating", 2, [&](const coloured_tree::test& t, int) {
         EXPECT_LE(max_degree(t), 2);
         // Edges name vertices from 1 while colours are stored from 0, hence the shift by one.
         for (auto [a, b] : t.edges) EXPECT_NE(t.colours[a - 1], t.colours[b - 1]);
       }},
      {"distinct", -1, [](const coloured_tree::test& t, int n) {
         EXPECT_EQ(std::set<int>(t.colours.begin(), t.colours.end()).size(), static_cast<std::size_t>(n));
       }},
      {"extreme", -1, [](const coloured_tree::test& t, int n) {
         std::set<int> seen(t.colours.begin(), t.colours.end());
         for (int c : seen) EXPECT_TRUE(c == INT_MIN || c == INT_MAX || c == 0 || c == -1) << c;
         // Only the large size must show all four special values, since a small tree may miss some
         // or have too few vertices.
         if (n >= 300) { EXPECT_EQ(seen.size(), 4u); }
       }},
  };
  for (const Shape& s : shapes) {
    for (int n : kSizes) {
      std::vector<std::string> args = {"-n", std::to_string(n), "-shape", s.name};
      if (s.colours >= 0) args.insert(args.end(), {"-colours", std::to_string(s.colours)});
      const bool can_differ = n >= 7;
      coloured_tree::test t = check_generated("tree_gen", args, can_differ, coloured_tree::parse,
                                              coloured_tree::write);
      ASSERT_EQ(t.colours.size(), static_cast<std::size_t>(n)) << s.name;
      s.holds(t, n);
    }
  }
}

// Depth below the root of every vertex (0-based index), by the children lists.
std::vector<int> depths(const children_list::test& t) {
  std::vector<int> depth(t.children.size(), 0);
  // An explicit stack replaces recursion, so a long path cannot exhaust the call stack. A vertex
  // is pushed only after its depth is set, so its children always add to a final value, whatever
  // the visiting order.
  std::vector<int> stack = {children_list::root(t)};
  while (!stack.empty()) {
    const int v = stack.back();
    stack.pop_back();
    for (int c : t.children[v - 1]) {
      depth[c - 1] = depth[v - 1] + 1;
      stack.push_back(c);
    }
  }
  return depth;
}

TEST(ChildrenGen, ShapesAndRoots) {
  using check = std::function<void(const children_list::test&, int)>;
  auto tallest = [](const children_list::test& t) {
    std::vector<int> d = depths(t);
    // Height is counted in edges, so a single vertex has height 0.
    return *std::max_element(d.begin(), d.end());
  };
  auto most_children = [](const children_list::test& t) {
    std::size_t most = 0;
    for (const std::vector<int>& list : t.children) most = std::max(most, list.size());
    return static_cast<int>(most);
  };
  const std::vector<std::pair<std::string, check>> shapes = {
      {"random", [&](const children_list::test& t, int n) {
         if (n >= 300) {
           // The limits are loose on purpose: at 300 vertices the tree must be neither nearly flat
           // nor close to a path, and some vertex must branch into at least three.
           EXPECT_GE(tallest(t), 4);
           EXPECT_LE(tallest(t), 60);
           EXPECT_GE(most_children(t), 3);
         }
       }},
      {"star", [&](const children_list::test& t, int n) {
         EXPECT_EQ(static_cast<int>(t.children[children_list::root(t) - 1].size()), n - 1);
       }},
      {"deep", [&](const children_list::test& t, int n) {
         // About a tenth of the vertices may lie off the main path: n = 300 needs a height of 269,
         // while n = 7 needs 6, which is a pure path.
         EXPECT_GE(tallest(t), n - n / 10 - 1);
         if (n >= 300) { EXPECT_GE(most_children(t), 2); }  // branches leave the path
       }},
      {"bushy", [&](const children_list::test& t, int n) {
         EXPECT_LE(tallest(t), 4);
         if (n >= 300) {
           EXPECT_GE(tallest(t), 2);
           EXPECT_GE(most_children(t), 5);
         }
       }},
      {"binary", [&](const children_list::test& t, int n) {
         // Every level full but the last, as the format's class has it.
         if (n >= 3) { EXPECT_TRUE(children_list::classify(t)[3]) << children_list::classes[3].name; }
         EXPECT_LE(most_children(t), 2);
       }},
      {"caterpillar", [&](const children_list::test& t, int n) {
         // Roughly half of the vertices must form the spine: n = 300 needs a height of 149, n = 7
         // needs 3, and n = 1 and n = 2 need 0.
         EXPECT_GE(tallest(t), (n + 1) / 2 - 1);
         // Without its leaves it is a path: at most one child has children.
         for (const std::vector<int>& list : t.children) {
           EXPECT_LE(std::count_if(list.begin(), list.end(),
                                   [&](int c) { return !t.children[c - 1].empty(); }),
                     1);
         }
       }},
  };
  for (const auto& [shape, holds] : shapes) {
    for (int n : kSizes) {
      // The loop variable is a std::string, so the comparisons with "any", "1" and "n" below
      // compare text and not pointers.
      for (const std::string root : {"any", "1", "n"}) {
        const std::vector<std::string> args = {"-n", std::to_string(n), "-shape", shape,
                                               "-root", root};
        const std::string where = testing::PrintToString(args);
        // A star with its root placed is one tree; with its root drawn, one of n.
        const bool can_differ = shape == "star" ? root == "any" && n >= 300 : n >= 7;
        children_list::test t = check_generated("children_gen", args, can_differ,
                                                children_list::parse, children_list::write);
        ASSERT_EQ(t.children.size(), static_cast<std::size_t>(n)) << where;
        holds(t, n);
        const int r = children_list::root(t);
        if (root == "1") { EXPECT_EQ(r, 1) << where; }
        if (root == "n") { EXPECT_EQ(r, n) << where; }
        // The numbers are shuffled: the root lands inside, and some child has a
        // smaller number than its parent.
        if (root == "any" && n >= 300) {
          EXPECT_TRUE(r != 1 && r != n) << where;
          bool below = false;
          // If numbers were given out from the root downwards, every child would exceed its
          // parent. One smaller child is enough to show the shuffle.
          for (int v = 1; v <= n; ++v) {
            for (int c : t.children[v - 1]) below = below || c < v;
          }
          EXPECT_TRUE(below) << where;
        }
        // root_report reads the tree from its standard input, so its answer is found by a separate
        // program and compared with children_list::root.
        run_result report = run_program(program_path("root_report"), {},
                                        {.input = children_list::write(t)});
        EXPECT_EQ(report.out, "1\n" + std::to_string(r) + "\n") << where;
      }
    }
  }
}

// What a script does, replayed on the queue sizes.
struct script_summary {
  // Indexed by the numeric value of the command's kind, so the order named here must match the
  // order of the op enumerators.
  int kinds[4] = {0, 0, 0, 0};  // push, pop, cut, join
  // Updated after each command only, so a script without commands leaves it at 0 even if it has
  // initial values.
  int most_queues = 0;
  bool cut_past_an_end = false;
  std::set<int> values;
  std::set<std::string> words;
};

script_summary summarise(const queue_script::test& t) {
  using queue_script::op;
  script_summary s;
  s.values.insert(t.initial.begin(), t.initial.end());
  queue_script::row r(static_cast<int>(t.initial.size()));
  for (const queue_script::command& c : t.commands) {
    ++s.kinds[static_cast<int>(c.kind)];
    if (c.kind == op::push) s.values.insert(c.a);
    if (c.kind == op::join) s.words.insert(c.word);
    if (c.kind == op::cut) {
      // A queue number beyond the last is taken as the last one, then turned into a 0-based index.
      // If there are no queues this gives -1, but any c.a of at least 1 already satisfies the
      // first test below, so size is not called with it.
      const int at = std::min(c.a, r.queues()) - 1;
      if (c.a > r.queues() || c.b < 0 || c.b > r.size(at)) s.cut_past_an_end = true;
    }
    // The command is applied only after the cut has been judged, because the test above needs the
    // sizes as they were before it.
    r.apply(c);
    s.most_queues = std::max(s.most_queues, r.queues());
  }
  return s;
}

TEST(ScriptGen, Shapes) {
  using check = std::function<void(const script_summary&, int)>;
  const std::vector<std::pair<std::string, check>> shapes = {
      {"mixed", [](const script_summary& s, int m) {
         if (m >= 300) { for (int k : s.kinds) EXPECT_GT(k, 0); }
         // A short script may have no join at all, so an empty set of words is accepted as well.
         EXPECT_TRUE(s.words.empty() || s.words == std::set<std::string>{"merge"});
       }},
      {"push_pop", [](const script_summary& s, int) {
         // Kinds 2 and 3 are cut and join. Neither count can be negative, so a zero sum rules out
         // both.
         EXPECT_EQ(s.kinds[2] + s.kinds[3], 0);
         EXPECT_LE(s.most_queues, 1);
       }},
      {"cut_heavy", [](const script_summary& s, int m) {
         // At 300 commands more than 30 queues must exist at the same moment, not merely be
         // created over the whole run.
         if (m >= 300) { EXPECT_GT(s.most_queues, m / 10); }
       }},
      {"join_heavy", [](const script_summary& s, int m) {
         if (m >= 300) { EXPECT_GT(s.kinds[3], m / 10); }
       }},
      {"drain", [](const script_summary& s, int m) {
         // More than a quarter of the commands must be pops, so over 75 of 300.
         if (m >= 300) { EXPECT_GT(s.kinds[1], m / 4); }
         EXPECT_TRUE(s.words.empty() || s.words == std::set<std::string>{"merge"});
       }},
      {"extreme", [](const script_summary& s, int m) {
         // The values come from both the initial queue and the pushes, so this covers the two
         // sources together.
         for (int v : s.values) EXPECT_TRUE(v == INT_MIN || v == INT_MAX) << v;
         for (const std::string& w : s.words) {
           EXPECT_TRUE(w == "Push" || w == "POP" || w == "cuts" || w == "pushx" || w == "7") << w;
         }
         if (m >= 300) { EXPECT_TRUE(s.cut_past_an_end); }
       }},
  };
  for (const auto& [shape, holds] : shapes) {
    for (int m : {0, 1, 7, 300}) {
      for (int initial : {0, 5}) {
        const std::vector<std::string> args = {"-n", std::to_string(m), "-initial",
                                               std::to_string(initial), "-shape", shape};
        // Commands and initial values both leave room for the seed to show, so their sum decides:
        // 1 command with 5 values gives 6, too few to demand a difference, while 7 commands alone
        // suffice.
        queue_script::test t = check_generated("script_gen", args, m + initial >= 7,
                                               queue_script::parse, queue_script::write);
        ASSERT_EQ(t.commands.size(), static_cast<std::size_t>(m)) << shape;
        ASSERT_EQ(t.initial.size(), static_cast<std::size_t>(initial)) << shape;
        holds(summarise(t), m);
        // The plain model runs every generated script within its limits.
        EXPECT_EQ(run_queue_model(queue_script::write(t)).exit_code, 0) << shape << " " << m;
      }
    }
  }
}

TEST(CircleGen, Shapes) {
  using check = std::function<void(long double x, long double y, long double r)>;
  const std::vector<std::pair<std::string, check>> shapes = {
      {"random", [](long double, long double, long double) {}},
      {"deep", [](long double x, long double y, long double r) {
         // The point lies within half the radius of the centre, measured from the origin.
         EXPECT_LE(std::hypot(x, y), r / 2);
       }},
      {"small", [](long double, long double, long double r) {
         EXPECT_TRUE(r >= 1 && r <= 10) << r;
       }},
      {"large", [](long double x, long double y, long double r) {
         EXPECT_TRUE(r >= 499000 && r <= 500000) << r;
         EXPECT_LE(std::hypot(x, y), 1000);
       }},
      {"axis", [](long double x, long double y, long double) {
         EXPECT_TRUE(x == 0 || y == 0) << x << " " << y;
       }},
      {"near_edge", [](long double x, long double y, long double r) {
         const long double gap = r - std::hypot(x, y);
         // The distance to the edge should lie in 0.01..1. The extra 1e-5 on each side absorbs the
         // rounding of the written coordinates.
         EXPECT_TRUE(gap >= 0.01 - 1e-5 && gap <= 1 + 1e-5) << gap;
       }},
  };
  for (const auto& [shape, holds] : shapes) {
    for (int n : {1, 1000}) {  // -n only changes the seed
      for (const char* seed : {"a", "b", "c"}) {
        // Here the letter is an ordinary argument and check_generated appends "1" or "2" after it.
        // A difference is demanded even for n = 1, since n does not set the size of this test.
        circle::test t = check_generated(
            "circle_gen", {"-n", std::to_string(n), "-shape", shape, seed}, true, circle::parse,
            circle::write);
        // Converting the unit to long double first keeps the fractions in the divisions, so the
        // checks see x, y and r in plain units.
        const long double u = circle::unit;
        holds(t.x / u, t.y / u, t.r / u);
      }
    }
  }
}

TEST(Generators, BadOptionsAreTheFailVerdict) {
  struct Case { std::string program; std::vector<std::string> args; std::string err; };
  // The messages are compared as whole strings, not as patterns. For "increasing", max 3 offers
  // only the four values 0..3, so five distinct ones need a max of at least 4. The limits on n are
  // tested just outside the range, as with 0 and 1000001.
  const std::vector<Case> cases = {
      {"sequence_gen", {"-n", "5", "-shape", "wavy", "-max", "9"}, "FAIL unknown shape 'wavy'\n"},
      {"sequence_gen", {"-n", "0", "-shape", "random", "-max", "9"},
       "FAIL n must be in 1..1000000, but 0 given\n"},
      {"sequence_gen", {"-n", "1000001", "-shape", "small"},
       "FAIL n must be in 1..1000000, but 1000001 given\n"},
      {"sequence_gen", {"-n", "5", "-shape", "random"}, "FAIL Opts: unknown key 'max'\n"},
      {"sequence_gen", {"-n", "5", "-shape", "equal", "-max", "-1"},
       "FAIL max must not be negative, but -1 given\n"},
      {"sequence_gen", {"-n", "5"}, "FAIL Opts: unknown key 'shape'\n"},
      {"sequence_gen", {"-n", "5", "-shape", "increasing", "-max", "3"},
       "FAIL n distinct values need max at least n - 1, but 3 given\n"},
      {"tree_gen", {"-n", "5", "-shape", "cycle", "-colours", "2"}, "FAIL unknown shape 'cycle'\n"},
      {"tree_gen", {"-n", "-3", "-shape", "path", "-colours", "2"},
       "FAIL n must be in 1..1000000, but -3 given\n"},
      {"tree_gen", {"-n", "5", "-shape", "star", "-colours", "0"},
       "FAIL colours must be at least 1, but 0 given\n"},
      {"tree_gen", {"-n", "5", "-shape", "star"}, "FAIL Opts: unknown key 'colours'\n"},
      {"script_gen", {"-n", "5", "-initial", "2", "-shape", "pushy"},
       "FAIL unknown shape 'pushy'\n"},
      {"script_gen", {"-n", "5", "-initial", "-1", "-shape", "mixed"},
       "FAIL initial must be in 0..1000000, but -1 given\n"},
      {"script_gen", {"-n", "1000001", "-initial", "0", "-shape", "mixed"},
       "FAIL n must be in 0..1000000, but 1000001 given\n"},
      {"script_gen", {"-n", "5", "-shape", "mixed"}, "FAIL Opts: unknown key 'initial'\n"},
      {"children_gen", {"-n", "5", "-shape", "chain", "-root", "any"},
       "FAIL unknown shape 'chain'\n"},
      {"children_gen", {"-n", "0", "-shape", "star", "-root", "any"},
       "FAIL n must be in 1..1000000, but 0 given\n"},
      {"children_gen", {"-n", "1000001", "-shape", "random", "-root", "1"},
       "FAIL n must be in 1..1000000, but 1000001 given\n"},
      {"children_gen", {"-n", "5", "-shape", "deep", "-root", "2"},
       "FAIL root must be any, 1 or n, but '2' given\n"},
      {"children_gen", {"-n", "5", "-shape", "deep"}, "FAIL Opts: unknown key 'root'\n"},
      {"circle_gen", {"-shape", "tiny"}, "FAIL unknown shape 'tiny'\n"},
      {"circle_gen", {"-n", "5"}, "FAIL Opts: unknown key 'shape'\n"},
  };
  for (const Case& c : cases) {
    run_result r = run_program(program_path(c.program), c.args);
    EXPECT_EQ(r.exit_code, 3) << c.program << " " << testing::PrintToString(c.args);
    // Nothing may reach standard output, so a refused command line cannot leave a partial test
    // behind.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// pathtree_maker's chains are children lists; their root is the one that
// root_report prints, and shrinking keeps them valid down to one vertex.
TEST(PathtreeMaker, ChainsAreChildrenListsWithTheReportedRoot) {
  for (int n : {1, 2, 5, 300}) {
    for (const char* seed : {"1", "2", "3"}) {
      const std::string text = generate("pathtree_maker", {"-n", std::to_string(n), seed});
      // A format_error is not caught here, unlike in check_generated. GoogleTest by default
      // reports the exception as a failure and leaves this test.
      children_list::test t = children_list::parse(text);
      EXPECT_EQ(children_list::write(t), text);
      // The generator's own text is passed on unchanged, so root_report must accept exactly what
      // pathtree_maker prints.
      run_result report = run_program(program_path("root_report"), {}, {.input = text});
      EXPECT_EQ(report.out, "1\n" + std::to_string(children_list::root(t)) + "\n") << text;
    }
  }
}

}  // namespace
