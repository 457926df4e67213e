// The input formats: tables of accepted and rejected texts (with the exact
// message) per format, tables of texts and the classes each belongs to,
// write/parse round trips, the queue script's limits
// against the plain model of queue_rows, and shrink on random tests (every
// candidate valid and strictly smaller, repeated shrinking down to the
// smallest test).
#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "children_list.h"
#include "circle.h"
#include "coloured_tree.h"
#include "queue_model.h"
#include "queue_script.h"
#include "sequence.h"

namespace {

using tasks::queue_rows::run_queue_model;

// The message parse throws for `text`, or "accepted".
template <typename Parse>
std::string verdict(Parse parse, const std::string& text) {
  try {
    parse(text);
    return "accepted";
  } catch (const formats::format_error& e) {
    return e.what();
  }
}

struct Rejected { std::string text, message; };

template <typename Parse>
void expect_rejected(Parse parse, const std::vector<Rejected>& cases) {
  for (const Rejected& c : cases) EXPECT_EQ(verdict(parse, c.text), c.message) << c.text;
}

TEST(Tokens, IntegersAreCanonicalDecimal32Bit) {
  auto parse = [](const std::string& s) { return sequence::parse(s); };
  for (std::string ok : {"1\n0\n", "1 -2147483648", "1 2147483647", "\r\n 1\t\t-5\r\n", "1 10"}) {
    EXPECT_EQ(verdict(parse, ok), "accepted") << ok;
  }
  expect_rejected(parse, {
      {"1 +1", "value 1: expected a decimal integer, found '+1'"},
      {"1 007", "value 1: expected a decimal integer, found '007'"},
      {"1 -0", "value 1: expected a decimal integer, found '-0'"},
      {"1 -", "value 1: expected a decimal integer, found '-'"},
      {"1 1.5", "value 1: expected a decimal integer, found '1.5'"},
      {"1 12ab", "value 1: expected a decimal integer, found '12ab'"},
      {"1 2147483648", "value 1: '2147483648' is outside the 32-bit range"},
      {"1 -2147483649", "value 1: '-2147483649' is outside the 32-bit range"},
      {"1 123456789012345678901234",
       "value 1: '12345678901234567890...' is outside the 32-bit range"},
      {"1 5\v", "the byte 0x0b at offset 3 is neither printable nor a space"},
      {"", "the text ends before n"},
  });
  EXPECT_EQ(verdict(parse, std::string("1\0 5", 4)),
            "the byte 0x00 at offset 1 is neither printable nor a space");
}

// measure gives each quantity's least and greatest in the order of the
// format's quantities; a quantity the test lacks is marked absent.
TEST(Quantities, MeasureEachInOrder) {
  using extents = std::vector<formats::extent>;
  auto pairs = [](const extents& e) {
    std::vector<std::vector<long long>> out;
    for (const formats::extent& x : e) {
      out.push_back(x.any ? std::vector<long long>{x.least, x.greatest} : std::vector<long long>{});
    }
    return out;
  };
  using rows = std::vector<std::vector<long long>>;
  EXPECT_EQ(pairs(sequence::measure(sequence::parse("3\n5 -2147483648 7\n"))), (rows{{3, 3}, {INT_MIN, 7}}));
  EXPECT_EQ(pairs(children_list::measure(children_list::parse("3\n2 2 3\n0\n0\n"))), (rows{{3, 3}, {0, 2}}));
  EXPECT_EQ(pairs(coloured_tree::measure(coloured_tree::parse("2\n4 -1\n1 2\n"))), (rows{{2, 2}, {-1, 4}}));
  EXPECT_EQ(pairs(queue_script::measure(queue_script::parse("0 3\npush 9\ncut 2 -4\nPOP\n"))),
            (rows{{0, 0}, {3, 3}, {9, 9}, {2, 2}, {-4, -4}}));
  EXPECT_EQ(pairs(queue_script::measure(queue_script::parse("0 0\n"))), (rows{{0, 0}, {0, 0}, {}, {}, {}}));
  // The reach rounds |centre| down: sqrt(3^2 + 4^2) = 5 exactly, and
  // sqrt(2) * 10^6 millionths to 1414213.
  EXPECT_EQ(pairs(circle::measure(circle::parse("3 4 6\n"))), (rows{{6000000, 6000000}, {11000000, 11000000}}));
  EXPECT_EQ(pairs(circle::measure(circle::parse("1 1 2\n"))), (rows{{2000000, 2000000}, {3414213, 3414213}}));
  EXPECT_EQ(std::size(queue_script::quantities), 5u);
  EXPECT_EQ(sequence::quantities[0].hi, sequence::max_n);
}

// The names of the classes that `in` marks, joined by spaces.
template <std::size_t k>
std::string class_names(const formats::input_class (&classes)[k], const std::vector<bool>& in) {
  EXPECT_EQ(in.size(), k);
  std::string names;
  for (std::size_t i = 0; i < k && i < in.size(); ++i) {
    if (!in[i]) continue;
    if (!names.empty()) names += ' ';
    names += classes[i].name;
  }
  return names;
}

struct Classified { std::string text, classes; };

template <typename Format>
void expect_classes(const std::vector<Classified>& cases) {
  for (const Classified& c : cases) {
    EXPECT_EQ(class_names(Format::classes, Format::classify(Format::parse(c.text))), c.classes) << c.text;
  }
}

// Each format's classifier on the edges of its classes: one value or two
// vertices (in none of the shapes), ties, signs at zero, shapes with the
// children in any order.
struct sequence_format {
  static constexpr const auto& classes = sequence::classes;
  static std::vector<bool> classify(const sequence::test& t) { return sequence::classify(t); }
  static sequence::test parse(const std::string& s) { return sequence::parse(s); }
};
struct children_format {
  static constexpr const auto& classes = children_list::classes;
  static std::vector<bool> classify(const children_list::test& t) { return children_list::classify(t); }
  static children_list::test parse(const std::string& s) { return children_list::parse(s); }
};
struct coloured_format {
  static constexpr const auto& classes = coloured_tree::classes;
  static std::vector<bool> classify(const coloured_tree::test& t) { return coloured_tree::classify(t); }
  static coloured_tree::test parse(const std::string& s) { return coloured_tree::parse(s); }
};
struct script_format {
  static constexpr const auto& classes = queue_script::classes;
  static std::vector<bool> classify(const queue_script::test& t) { return queue_script::classify(t); }
  static queue_script::test parse(const std::string& s) { return queue_script::parse(s); }
};
struct circle_format {
  static constexpr const auto& classes = circle::classes;
  static std::vector<bool> classify(const circle::test& t) { return circle::classify(t); }
  static circle::test parse(const std::string& s) { return circle::parse(s); }
};

TEST(Classes, Sequence) {
  expect_classes<sequence_format>({
      {"1\n-5\n", "negative"},
      {"1\n0\n", "non_negative"},
      {"2\n-1 0\n", "both_signs increasing distinct"},
      {"2\n-2147483648 -2147483648\n", "negative equal repeated"},
      {"3\n7 7 7\n", "non_negative equal repeated"},
      {"3\n3 2 -1\n", "both_signs decreasing distinct"},
      {"4\n1 2 2 3\n", "non_negative repeated"},  // not strictly increasing
      {"4\n5 1 4 1\n", "non_negative repeated"},  // the repeat is not adjacent
      {"3\n2 3 1\n", "non_negative distinct"},
  });
}

TEST(Classes, ChildrenList) {
  expect_classes<children_format>({
      {"1\n0\n", ""},
      {"2\n0\n1 1\n", "root_other"},
      {"2\n1 2\n0\n", "root_1"},
      // 3 -> 1 -> 2: a path rooted at 3.
      {"3\n1 2\n0\n1 1\n", "path root_other"},
      // Three vertices below the root 1: a star, not a caterpillar.
      {"4\n3 2 3 4\n0\n0\n0\n", "star root_1"},
      // 1 -> {2, 3}: a star and the complete binary tree of three.
      {"3\n2 2 3\n0\n0\n", "star binary root_1"},
      // 4 -> {1, 3}, 1 -> 2: binary with the deeper child listed second.
      {"4\n1 2\n0\n0\n2 1 3\n", "caterpillar binary root_other"},
      // 1 -> {2, 3}, 2 -> 4, 3 -> 5: two vertices with one child, not binary;
      // two children with children, not a caterpillar.
      {"5\n2 2 3\n1 4\n1 5\n0\n0\n", "root_1"},
      // 1 -> {2, 3}, 2 -> {4, 5}, 3 -> 6, 6 -> 7: the last level deeper.
      {"7\n2 2 3\n2 4 5\n1 6\n0\n0\n1 7\n0\n", "root_1"},
      // 1 -> 2 -> 3, 2 -> 4, 3 -> 5: a spine with a leg, a caterpillar.
      {"5\n1 2\n2 3 4\n1 5\n0\n0\n", "caterpillar root_1"},
  });
}

TEST(Classes, ColouredTree) {
  expect_classes<coloured_format>({
      {"1\n5\n", ""},
      {"2\n5 5\n1 2\n", "one_colour"},
      {"2\n5 6\n1 2\n", "own_colour"},
      // A path 1 - 2 - 3 coloured a b a.
      {"3\n1 2 1\n1 2\n2 3\n", "alternating path"},
      // A star around 2 of one colour, the leaves in a run of three.
      {"4\n1 2 2 2\n2 1\n2 3\n2 4\n", "star"},
      // Vertex 2 a region of its own, its children 3, 4, 5 a run of three.
      {"5\n1 2 1 1 1\n2 1\n2 3\n2 4\n2 5\n", "alternating star long_run"},
      // Vertex 1's children 2..5 coloured 7 8 7 7: runs 7 | 8 | 7 7.
      {"5\n1 7 8 7 7\n1 2\n1 3\n1 4\n1 5\n", "star split_runs"},
      // The region {1, 2}'s children 3 (below 1) and 4, 5 (below 2), one
      // colour: a run of three across the region's vertices.
      {"5\n1 1 9 9 9\n1 2\n1 3\n2 4\n2 5\n", "long_run"},
      // The same colours, but 3 and 4 are one region below 1: no run of three.
      {"5\n1 1 9 9 9\n1 2\n1 3\n3 4\n2 5\n", "path"},
      {"3\n3 2 1\n2 1\n3 2\n", "own_colour path"},
  });
}

TEST(Classes, QueueScript) {
  expect_classes<script_format>({
      {"0 0\n", ""},
      {"2 1\n4 5\npush 1\n", "push"},
      // A cut of the one queue at its front, then of the empty first piece.
      {"2 2\n4 5\ncut 1 0\ncut 1 3\n", "cut cut_front cut_empty"},
      // b beyond the length: the values all before the cut; a beyond the
      // number of queues.
      {"2 1\n4 5\ncut 1 2\n", "cut cut_back"},
      {"2 1\n4 5\ncut 9 -1\n", "cut cut_front cut_past_row"},
      // A pop drops the emptied queue: the push and the join meet no queue.
      {"1 3\n4\npop\npush 3\npop\n", "push pop push_empty_row"},
      {"1 2\n4\npop\nmerge\n", "pop join join_empty_row"},
      // Three queues joined, and a join of the one queue left.
      {"3 4\n1 2 3\ncut 1 1\ncut 2 1\nmerge\nPush\n", "cut join join_many"},
  });
}

TEST(Classes, Circle) {
  expect_classes<circle_format>({
      {"0 0 1\n", "axis small"},
      {"0.000001 -0.5 1\n", "quadrant_4 small"},
      {"-3 4 6\n", "quadrant_2 small"},
      {"-3 -4 1000\n", "quadrant_3 small"},
      {"3 4 1000.000001\n", "quadrant_1"},
      {"0 -1000 400000\n", "axis large"},
      {"10 10 399999.999999\n", "quadrant_1"},
  });
}

TEST(Sequence, Texts) {
  EXPECT_EQ(sequence::parse("3\n5 -1 0\n"), (sequence::test{{5, -1, 0}}));
  EXPECT_EQ(sequence::parse(" 3 5\n-1\t0"), (sequence::test{{5, -1, 0}}));
  EXPECT_EQ(sequence::write({{5, -1, 0}}), "3\n5 -1 0\n");
  EXPECT_EQ(sequence::write({{7}}), "1\n7\n");
  auto parse = [](const std::string& s) { return sequence::parse(s); };
  expect_rejected(parse, {
      {"0\n", "n = 0 is outside 1..1000000"},
      {"1000001\n", "n = 1000001 is outside 1..1000000"},
      {"3\n1 2\n", "the text ends before value 3"},
      {"2\n1 2 3\n", "extra token '3' after the last value"},
  });
}

TEST(ColouredTree, Texts) {
  const coloured_tree::test t{{1, -7, 1, 2147483647}, {{1, 2}, {3, 2}, {4, 1}}};
  EXPECT_EQ(coloured_tree::write(t), "4\n1 -7 1 2147483647\n1 2\n3 2\n4 1\n");
  EXPECT_EQ(coloured_tree::parse("4 1 -7 1 2147483647 1 2 3 2 4 1"), t);
  EXPECT_EQ(coloured_tree::parse("1\n5\n"), (coloured_tree::test{{5}, {}}));
  EXPECT_EQ(coloured_tree::write({{5}, {}}), "1\n5\n");
  auto parse = [](const std::string& s) { return coloured_tree::parse(s); };
  expect_rejected(parse, {
      {"0\n", "n = 0 is outside 1..1000000"},
      {"3\n1 2\n", "the text ends before the colour of vertex 3"},
      {"3\n1 2 3\n1 2\n", "the text ends before the first end of edge 2"},
      {"3\n1 2 3\n1 2\n2\n", "the text ends before the second end of edge 2"},
      {"3\n1 2 3\n1 4\n2 3\n", "the second end of edge 1 = 4 is outside 1..3"},
      {"3\n1 2 3\n0 1\n2 3\n", "the first end of edge 1 = 0 is outside 1..3"},
      {"3\n1 2 3\n2 2\n1 3\n", "edge 1 is a loop at vertex 2"},
      {"4\n1 1 1 1\n1 2\n3 4\n2 1\n", "edge 3 (2 1) closes a cycle"},
      {"2\n1 1\n1 2\n1\n", "extra token '1' after the last edge"},
      {"1\n1\n1 1\n", "extra token '1' after the last colour"},
  });
}

TEST(ChildrenList, Texts) {
  const children_list::test t{{{4}, {1}, {2}, {}}};  // the chain 3 2 1 4
  EXPECT_EQ(children_list::write(t), "4\n1 4\n1 1\n1 2\n0\n");
  EXPECT_EQ(children_list::parse("4 1 4 1 1 1 2 0"), t);
  EXPECT_EQ(children_list::root(t), 3);
  EXPECT_EQ(children_list::parse("1\n0\n"), (children_list::test{{{}}}));
  EXPECT_EQ(children_list::root(children_list::parse("3\n0\n0\n2 1 2\n")), 3);
  auto parse = [](const std::string& s) { return children_list::parse(s); };
  expect_rejected(parse, {
      {"0\n", "n = 0 is outside 1..1000000"},
      {"2\n1 2\n", "the text ends before the child count of vertex 2"},
      {"2\n1\n", "the text ends before a child of vertex 1"},
      {"2\n2 1 2\n0\n", "the child count of vertex 1 = 2 is outside 0..1"},
      {"3\n1 4\n0\n0\n", "a child of vertex 1 = 4 is outside 1..3"},
      {"3\n1 1\n0\n1 2\n", "vertex 1 lists itself"},
      {"3\n2 3 2\n0\n0\n", "the children of vertex 1 are not in increasing order"},
      {"3\n1 3\n1 3\n0\n", "vertex 3 is listed by vertex 1 and by vertex 2"},
      {"3\n1 2\n1 3\n1 1\n", "the records up to vertex 3 list 3 children, more than n - 1 = 2"},
      {"3\n1 2\n0\n0\n", "the records list 1 children, a tree needs n - 1 = 2"},
      {"4\n0\n1 3\n1 2\n1 1\n",
       "only 2 of 4 vertices are reached from the root 4; the others form a cycle"},
      {"1\n0\n0\n", "extra token '0' after the last record"},
  });
}

TEST(QueueScript, Texts) {
  using queue_script::op;
  const queue_script::test t{{10, 20, 30},
                             {{op::cut, 1, 2, ""}, {op::pop, 0, 0, ""}, {op::join, 0, 0, "merge"},
                              {op::push, -5, 0, ""}, {op::join, 0, 0, "Push"}}};
  EXPECT_EQ(queue_script::write(t), "3 5\n10 20 30\ncut 1 2\npop\nmerge\npush -5\nPush\n");
  EXPECT_EQ(queue_script::parse("3 5 10 20 30 cut 1 2 pop merge push -5 Push"), t);
  EXPECT_EQ(queue_script::write({{}, {}}), "0 0\n");
  EXPECT_EQ(queue_script::parse("0 0\n"), (queue_script::test{{}, {}}));
  EXPECT_EQ(queue_script::write({{}, {{op::push, 7, 0, ""}}}), "0 1\npush 7\n");
  auto parse = [](const std::string& s) { return queue_script::parse(s); };
  for (std::string ok : {"0 2 push 7 pop", "3 3 1 2 3 cut 9 -4 x pop",
                         "1 4 5 pop push 1 pop x", "2 3 1 2 cut 1 0 x pop", "0 1 7",
                         "1 3 5 pop x cut 1 1"}) {
    EXPECT_EQ(verdict(parse, ok), "accepted") << ok;
  }
  expect_rejected(parse, {
      {"-1 0", "n = -1 is outside 0..1000000"},
      {"0 1000001", "m = 1000001 is outside 0..1000000"},
      {"2 0 1", "the text ends before initial value 2"},
      {"0 2 push 1", "the text ends before command 2"},
      {"0 1 push", "the text ends before x of command 1"},
      {"0 1 push pop", "x of command 1: expected a decimal integer, found 'pop'"},
      {"1 1 5 cut 1", "the text ends before b of command 1"},
      {"0 1 pop", "command 1 (pop): the first queue is empty"},
      {"1 2 5 pop pop", "command 2 (pop): the row holds no queue"},
      {"1 2 5 pop cut 1 0", "command 2 (cut): the row holds no queue"},
      {"2 3 1 2 cut 1 0 pop", "command 2 (pop): the first queue is empty"},
      {"1 1 5 cut 0 1", "command 1 (cut): a is below 1"},
      {"0 1 x y", "extra token 'y' after the last command"},
      {"1 0 4 5", "extra token '5' after the last initial value"},
      {"0 0 5", "extra token '5' after m"},
  });
}

TEST(QueueScript, RowFollowsTheQueueSizes) {
  using queue_script::op;
  queue_script::row r(5);  // [5]
  r.apply({op::cut, 1, 2, ""});   // [2 3]
  r.apply({op::cut, 9, -1, ""});  // [2 0 3]
  r.apply({op::push, 1, 0, ""});  // [2 0 4]
  EXPECT_EQ(r.sizes(), (std::vector<int>{2, 0, 4}));
  EXPECT_EQ(r.size(2), 4);
  r.apply({op::pop, 0, 0, ""});  // [1 3]
  EXPECT_EQ(r.sizes(), (std::vector<int>{1, 3}));
  r.apply({op::cut, 2, 99, ""});  // [1 3 0]
  r.apply({op::pop, 0, 0, ""});   // [2]
  EXPECT_EQ(r.sizes(), (std::vector<int>{2}));
  r.apply({op::pop, 0, 0, ""});
  r.apply({op::pop, 0, 0, ""});
  EXPECT_EQ(r.queues(), 0);
  r.apply({op::join, 0, 0, "x"});
  EXPECT_EQ(r.sizes(), (std::vector<int>{0}));

  // Past 1024 queues the sizes span several blocks; cuts anywhere in them.
  queue_script::row big(3000);
  std::vector<int> model = {3000};
  std::mt19937 rng(5);
  for (int i = 0; i < 2500; ++i) {
    const int a = 1 + static_cast<int>(rng() % model.size());
    const int b = static_cast<int>(rng() % (model[a - 1] + 1));
    big.apply({op::cut, a, b, ""});
    model.insert(model.begin() + a, model[a - 1] - b);
    model[a - 1] = b;
  }
  EXPECT_EQ(big.sizes(), model);
  EXPECT_EQ(big.queues(), 2501);
  EXPECT_EQ(big.size(2000), model[2000]);
}

// Random scripts of well-formed commands, many of them outside the limits:
// the validator accepts exactly those that the plain model runs through.
TEST(QueueScript, LimitsAgreeWithThePlainModel) {
  std::mt19937 rng(11);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = static_cast<int>(rng() % 4), m = static_cast<int>(rng() % 8);
    std::string text = std::to_string(n);
    auto add = [&text](long long token) {
      text += ' ';
      text += std::to_string(token);
    };
    add(m);
    for (int i = 0; i < n; ++i) add(rng() % 100);
    for (int i = 0; i < m; ++i) {
      switch (rng() % 4) {
        case 0: text += " push"; add(rng() % 100); break;
        case 1: text += " pop"; break;
        case 2:
          text += " cut";
          add(static_cast<int>(rng() % 5) - 1);
          add(static_cast<int>(rng() % 5) - 1);
          break;
        default: text += " merge";
      }
    }
    const bool valid = verdict([](const std::string& s) { return queue_script::parse(s); },
                               text) == "accepted";
    EXPECT_EQ(valid, run_queue_model(text).exit_code == 0) << text;
    accepted += valid;
  }
  EXPECT_GT(accepted, 300);
  EXPECT_LT(accepted, 2700);
}

TEST(Circle, Texts) {
  EXPECT_EQ(circle::write({3000000, -4500000, 10000000}), "3.000000 -4.500000 10.000000\n");
  EXPECT_EQ(circle::write({-1, 0, 2}), "-0.000001 0.000000 0.000002\n");
  EXPECT_EQ(circle::parse("3.000000 -4.500000 10.000000\n"),
            (circle::test{3000000, -4500000, 10000000}));
  EXPECT_EQ(circle::parse("3 4 10"), (circle::test{3000000, 4000000, 10000000}));
  EXPECT_EQ(circle::parse("0.5 -0.25 1.000001"), (circle::test{500000, -250000, 1000001}));
  EXPECT_EQ(circle::parse("0 0 999999.999999"), (circle::test{0, 0, 999999999999}));
  EXPECT_TRUE(circle::shrink({0, 0, 5}).empty());
  auto parse = [](const std::string& s) { return circle::parse(s); };
  const std::string number = ": expected a decimal number with at most 6 digits after the point, found ";
  expect_rejected(parse, {
      {"3 4", "the text ends before r"},
      {"3 4 10 1", "extra token '1' after r"},
      {"3. 4 10", "x" + number + "'3.'"},
      {"3 .5 10", "y" + number + "'.5'"},
      {"3 4 1.0000001", "r" + number + "'1.0000001'"},
      {"03 4 10", "x" + number + "'03'"},
      {"+3 4 10", "x" + number + "'+3'"},
      {"3 4 1e2", "r" + number + "'1e2'"},
      {"-0.0 4 10", "x: '-0.0' is a negative zero"},
      {"0 0 1000000", "r: '1000000' is far too large"},
      {"0 0 0", "the radius is not positive"},
      {"0 0 -1", "the radius is not positive"},
      {"3 4 5", "the origin is not strictly inside the circle"},
      {"0 0.000001 0.000001", "the origin is not strictly inside the circle"},
      {"0 0 999999.999999", "accepted"},
      {"0.000001 0 999999.999999",
       "|centre| + r is not below 1000000: a ray leaves the circle too far out"},
      {"300000 400000 500000.000001",
       "|centre| + r is not below 1000000: a ray leaves the circle too far out"},
      {"299999 400000 500000.000001", "accepted"},
  });
}

// Random valid tests of each format, small enough to shrink all the way.
sequence::test random_sequence(std::mt19937& rng) {
  sequence::test t;
  t.values.resize(1 + rng() % 80);
  for (int& v : t.values) v = static_cast<int>(rng() % 7) - 3;
  return t;
}

// A random tree on n vertices: parent[v] < v, then shuffled numbers 1..n.
std::vector<std::pair<int, int>> random_edges(std::mt19937& rng, int n) {
  std::vector<int> label(n);
  std::iota(label.begin(), label.end(), 1);
  std::shuffle(label.begin(), label.end(), rng);
  std::vector<std::pair<int, int>> edges;
  for (int v = 1; v < n; ++v) edges.push_back({label[rng() % v], label[v]});
  std::shuffle(edges.begin(), edges.end(), rng);
  return edges;
}

coloured_tree::test random_coloured_tree(std::mt19937& rng) {
  const int n = 1 + static_cast<int>(rng() % 80);
  coloured_tree::test t{std::vector<int>(n), random_edges(rng, n)};
  for (int& c : t.colours) c = static_cast<int>(rng() % 3);
  return t;
}

children_list::test random_children_list(std::mt19937& rng) {
  const int n = 1 + static_cast<int>(rng() % 80);
  children_list::test t{std::vector<std::vector<int>>(n)};
  for (auto [parent, child] : random_edges(rng, n)) t.children[parent - 1].push_back(child);
  for (std::vector<int>& list : t.children) std::sort(list.begin(), list.end());
  return t;
}

queue_script::test random_script(std::mt19937& rng) {
  using queue_script::op;
  queue_script::test t;
  t.initial.resize(rng() % 20);
  queue_script::row r(static_cast<int>(t.initial.size()));
  const int m = static_cast<int>(rng() % 80);
  for (int i = 0; i < m; ++i) {
    queue_script::command c{static_cast<op>(rng() % 4), 0, 0, ""};
    if (c.kind == op::push || c.kind == op::cut) c.a = static_cast<int>(rng() % 4);
    if (c.kind == op::cut) c.b = static_cast<int>(rng() % 4);
    if (c.kind == op::join) c.word = "merge";
    if (r.fault(c) != nullptr) c = {op::push, 1, 0, ""};
    r.apply(c);
    t.commands.push_back(c);
  }
  return t;
}

// Every candidate is valid (its text parses back to it) and smaller than
// `t`; shrinking `t` again and again, by a random candidate each time, ends
// at a test of size `smallest`.
template <typename Test, typename Size>
void expect_shrinks(Test t, Size size, long long smallest, std::mt19937& rng,
                    Test (*parse)(const std::string&), std::string (*write)(const Test&),
                    std::vector<Test> (*shrink)(const Test&)) {
  for (;;) {
    std::vector<Test> candidates = shrink(t);
    for (const Test& c : candidates) {
      ASSERT_EQ(parse(write(c)), c) << write(t) << "->\n" << write(c);
      ASSERT_LT(size(c), size(t)) << write(t) << "->\n" << write(c);
    }
    if (candidates.empty()) break;
    t = candidates[rng() % candidates.size()];
  }
  EXPECT_EQ(size(t), smallest) << write(t);
}

TEST(Shrink, CandidatesAreValidAndSmallerDownToTheSmallestTest) {
  std::mt19937 rng(3);
  for (int round = 0; round < 30; ++round) {
    expect_shrinks(random_sequence(rng), [](const sequence::test& t) { return t.values.size(); },
                   1, rng, sequence::parse, sequence::write, sequence::shrink);
    expect_shrinks(random_coloured_tree(rng),
                   [](const coloured_tree::test& t) { return t.colours.size(); }, 1, rng,
                   coloured_tree::parse, coloured_tree::write, coloured_tree::shrink);
    expect_shrinks(random_children_list(rng),
                   [](const children_list::test& t) { return t.children.size(); }, 1, rng,
                   children_list::parse, children_list::write, children_list::shrink);
    expect_shrinks(random_script(rng),
                   [](const queue_script::test& t) { return t.initial.size() + t.commands.size(); },
                   0, rng, queue_script::parse, queue_script::write, queue_script::shrink);
  }
}

TEST(Shrink, KeepsWhatTheSmallerTestStillHolds) {
  // The sequence: halves first, then one value less.
  EXPECT_EQ(sequence::shrink({{1, 2, 3}}),
            (std::vector<sequence::test>{{{1}}, {{2, 3}}, {{2, 3}}, {{1, 3}}, {{1, 2}}}));
  // Dropping leaf 2 of the path 1-2 (vertex 1 coloured 9): vertex 1 alone,
  // and dropping leaf 1 renumbers 2 to 1 with its colour.
  EXPECT_EQ(coloured_tree::shrink({{9, 8}, {{2, 1}}}),
            (std::vector<coloured_tree::test>{{{8}, {}}, {{9}, {}}}));
  // The path 3-1-2 with colours 7 8 9: BFS half {1}, leaves 2 and 3.
  EXPECT_EQ(coloured_tree::shrink({{7, 8, 9}, {{3, 1}, {1, 2}}}),
            (std::vector<coloured_tree::test>{
                {{7}, {}}, {{7, 9}, {{2, 1}}}, {{7, 8}, {{1, 2}}}}));
  // The chain 3 -> 2 -> 1 -> 4: drop the root 3 or the leaf 4.
  EXPECT_EQ(children_list::shrink({{{4}, {1}, {2}, {}}}),
            (std::vector<children_list::test>{{{{3}, {1}, {}}}, {{{}, {1}, {2}}}}));
  // The first pop needs the initial value: only the commands may go.
  using queue_script::op;
  const queue_script::test script{{5}, {{op::pop, 0, 0, ""}, {op::push, 6, 0, ""}}};
  EXPECT_EQ(queue_script::shrink(script),
            (std::vector<queue_script::test>{{{5}, {{op::pop, 0, 0, ""}}},
                                             {{5}, {{op::push, 6, 0, ""}}},
                                             {{5}, {{op::pop, 0, 0, ""}}}}));
}

}  // namespace
