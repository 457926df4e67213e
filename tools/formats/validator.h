// The input validator of a task, shared by every task's validator.cpp: reads
// one test on standard input and exits 42 when it is valid, 43 when it is
// not, with one line on standard error saying why ("invalid: ...").
//
// Valid means: the format's strict parse accepts the text, writing the
// parsed test gives the text back byte for byte (the layout the generators
// write: no extra or other whitespace, no leading zeros, a final '\n', no
// CRLF), and the task's own bounds hold. A read error (standard input a
// folder) is neither verdict: exit 3 with "fail: cannot read standard
// input: <reason>". Arguments are ignored (judges may pass a feedback
// folder and words of their own), but for one pair, the runner's:
//
//   --report FILE   on a valid test, also write FILE, what the test holds:
//
//     quantity NAME LO HI DECIMALS LEAST GREATEST
//     class NAME 0|1 WHAT...
//
// one `quantity` line per bounded quantity of the task, always the same in
// the same order (LO HI: the bound the validator holds the test to, both
// included, in units of 10^-DECIMALS; LEAST GREATEST: the least and
// greatest value of it in this test, or "- -" when the test has none), then
// one `class` line per input class of the task (1 when the test is in it;
// WHAT, the rest of the line, says what the class is). A report that cannot
// be written is a failure: exit 3, "fail: cannot write the report FILE:
// <reason>". The runner takes a task's bounds and classes from these
// reports alone (runner/verify/verify.cpp).
//
// Two ways to write a validator:
// - a task of a shared format: validator::run(argc, argv, <format>::format,
//   {narrowed bounds, own classes}), which reports the format's quantities
//   and classes (format.h), the task's narrowed bounds in place of the
//   format's and the task's own classes after the format's (classified
//   only for a report: some formats' classes cost a sort);
// - a task of its own format (manifest `format own`): a main on
//   validator::reporter, which reads the input, takes each bounded value
//   (quantity: checked, then reported), each class (in_class), compares
//   the text with its canonical writing (expect_layout) and ends with
//   accept() or reject(). Tokens are read with formats::strict_reader
//   (format_support.h: canonical decimal integers, printable bytes only),
//   whose format_error is a rejection (tests/standins/grid_validator.cpp
//   is one in full):
//
//     int main(int argc, char** argv) {
//       validator::reporter r(argc, argv);
//       const std::string& text = r.input();
//       int rows = 0, columns = 0;
//       std::string canonical;
//       try {
//         formats::strict_reader in(text);
//         rows = in.next_int("rows");
//         r.quantity("rows", 1, 1000, rows);
//         ...
//         in.expect_end("the last row");
//       } catch (const formats::format_error& e) {
//         r.reject(e.what());
//       }
//       r.expect_layout(canonical);
//       r.in_class("square", "as many rows as columns", rows == columns);
//       r.accept();
//     }
//
// Time and memory O(size of the test) beyond the format's parse and write.
// Tested by tests/validators_test.cpp and, through the runner, by
// tests/runner_test.cpp.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "format.h"
#include "format_error.h"
#include "protocol.h"
#include "quantity.h"

namespace validator {

// A byte as a message shows it: 'x' when printable, else an escape or hex.
inline std::string shown_byte(char c) {
  switch (c) {
    case '\n': return "'\\n'";
    case '\r': return "'\\r'";
    case '\t': return "'\\t'";
    case ' ': return "' '";
  }
  if (c >= 0x21 && c <= 0x7e) return std::string("'") + c + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(c));
  return hex;
}

// Where `text` first leaves its canonical layout `canonical`, by byte offset
// (0-based) and line (1-based) and the bytes that stand there, or empty when
// the two are equal. (The runner's first_line_difference, for two outputs,
// quotes whole lines instead.)
inline std::string layout_difference(const std::string& text, const std::string& canonical) {
  std::size_t i = 0;
  while (i < text.size() && i < canonical.size() && text[i] == canonical[i]) ++i;
  if (i == text.size() && i == canonical.size()) return "";
  std::string where = "offset " + std::to_string(i) + " (line " +
                      std::to_string(1 + std::count(text.begin(), text.begin() + i, '\n')) + ")";
  std::string message = "not in the canonical layout: at " + where + " ";
  if (i == text.size()) return message + "the text ends where " + shown_byte(canonical[i]) + " belongs";
  if (i == canonical.size()) return message + shown_byte(text[i]) + " follows the end of the test";
  return message + shown_byte(text[i]) + " stands where " + shown_byte(canonical[i]) + " belongs";
}

[[noreturn]] inline void finish(int status, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::exit(status);
}

// Why `value` breaks the bound lo..hi of quantity `name`, or "" when it
// keeps to it: "n = 10001 is above 10000".
inline std::string broken_bound(const std::string& name, long long lo, long long hi, long long value,
                                int decimals) {
  if (value < lo) return name + " = " + formats::decimal_text(value, decimals) + " is below " +
                         formats::decimal_text(lo, decimals);
  if (value > hi) return name + " = " + formats::decimal_text(value, decimals) + " is above " +
                         formats::decimal_text(hi, decimals);
  return "";
}

// What a validator reports of one valid test (the syntax above): its
// bounded quantities with the least and greatest value seen, and its
// classes. The runner makes one in process too, for `runner --new`.
class report {
 public:
  // Declares a bounded quantity, lo..hi in units of 10^-decimals, in the
  // report's order (its first declaration's); a test may hold no value of
  // it. Declaring it again changes nothing: the bounds must be the same.
  void declare(const std::string& name, long long lo, long long hi, int decimals = 0) {
    find(name, lo, hi, decimals);
  }

  // Declares the quantity, then takes one value of it; format_error for a
  // value outside lo..hi ("rows = 1001 is above 1000").
  void quantity(const std::string& name, long long lo, long long hi, long long value, int decimals = 0) {
    seen_quantity& q = find(name, lo, hi, decimals);
    const std::string broken = broken_bound(name, lo, hi, value, decimals);
    if (!broken.empty()) throw formats::format_error(broken);
    q.seen.add(value);
  }

  // Whether the test is in the class `name` ("square"), which `what` says
  // ("as many rows as columns"). Each class once, in the report's order.
  void in_class(const std::string& name, const std::string& what, bool member) {
    assert(std::none_of(classes_.begin(), classes_.end(),
                        [&](const seen_class& c) { return c.name == name; }));
    classes_.push_back({name, what, member});
  }

  // The report's text, one line per quantity, then one per class.
  std::string text() const {
    std::string text;
    for (const seen_quantity& q : quantities_) {
      text += "quantity " + q.name + " " + std::to_string(q.lo) + " " + std::to_string(q.hi) + " " +
              std::to_string(q.decimals) + " " +
              (q.seen.any ? std::to_string(q.seen.least) + " " + std::to_string(q.seen.greatest) : "- -") + "\n";
    }
    for (const seen_class& c : classes_) text += "class " + c.name + (c.member ? " 1 " : " 0 ") + c.what + "\n";
    return text;
  }

 private:
  struct seen_quantity {
    std::string name;
    long long lo, hi;
    int decimals;
    formats::extent seen;
  };
  struct seen_class {
    std::string name, what;
    bool member;
  };

  seen_quantity& find(const std::string& name, long long lo, long long hi, int decimals) {
    for (seen_quantity& q : quantities_) {
      if (q.name != name) continue;
      assert(q.lo == lo && q.hi == hi && q.decimals == decimals);
      return q;
    }
    assert(lo <= hi && decimals >= 0);
    quantities_.push_back({name, lo, hi, decimals, {}});
    return quantities_.back();
  }

  std::vector<seen_quantity> quantities_;
  std::vector<seen_class> classes_;
};

// One validator run: its arguments, the input, the report, the verdict.
// Each call that finds the test invalid ends the run (exit 43).
class reporter {
 public:
  // Finds `--report FILE` among the arguments; every other word is ignored.
  reporter(int argc, char** argv) {
    for (int k = 1; k + 1 < argc; ++k) {
      if (std::string(argv[k]) == "--report") path_ = argv[k + 1];
    }
  }

  // Standard input, whole, read at the first call; a read error ends the
  // run with exit 3.
  const std::string& input() {
    if (!input_) {
      input_ = protocol::read_all(stdin);
      if (!input_) finish(protocol::failure, "fail: cannot read standard input: " + protocol::last_error());
    }
    return *input_;
  }

  // As report's; a value outside lo..hi rejects the test.
  void declare(const std::string& name, long long lo, long long hi, int decimals = 0) {
    report_.declare(name, lo, hi, decimals);
  }
  void quantity(const std::string& name, long long lo, long long hi, long long value, int decimals = 0) {
    try {
      report_.quantity(name, lo, hi, value, decimals);
    } catch (const formats::format_error& e) {
      reject(e.what());
    }
  }
  void in_class(const std::string& name, const std::string& what, bool member) {
    report_.in_class(name, what, member);
  }

  // What is reported so far; whether it is written (--report FILE given).
  validator::report& contents() { return report_; }
  bool reporting() const { return path_.has_value(); }

  // Rejects the input unless it is `canonical` byte for byte, naming where
  // it first differs (layout_difference).
  void expect_layout(const std::string& canonical) {
    const std::string difference = layout_difference(input(), canonical);
    if (!difference.empty()) reject(difference);
  }

  // The test is valid: writes the report, when asked for one, then exits
  // 42 with "valid".
  [[noreturn]] void accept() {
    if (path_) {
      const std::string text = report_.text();
      std::FILE* file = std::fopen(path_->c_str(), "wb");
      const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
      const std::string why = protocol::last_error();
      if (file == nullptr || std::fclose(file) != 0 || !written) {
        finish(protocol::failure, "fail: cannot write the report " + *path_ + ": " + why);
      }
    }
    finish(protocol::accepted, "valid");
  }

  // The test is invalid: exits 43 with "invalid: <why>".
  [[noreturn]] void reject(const std::string& why) { finish(protocol::rejected, "invalid: " + why); }

 private:
  std::optional<std::string> path_;
  std::optional<std::string> input_;
  validator::report report_;
};

// A bound that a task of a shared format holds its tests to, narrower than
// its format's: the format's quantity of that name with the task's lo..hi,
// and why, for the rejection ("n = 10001 is above 10000, <why>").
struct narrowed_bound {
  formats::quantity q;
  const char* why;
};

// A kind of input of a task's own, reported after its format's classes.
template <typename Test>
struct own_class {
  formats::input_class c;
  bool (*holds)(const Test&);
};

// What a task adds to its shared format.
template <typename Test>
struct task_rules {
  std::vector<narrowed_bound> bounds;
  std::vector<own_class<Test>> classes;
};

// Adds to `r` the quantities of `test`, a test of the shared format `f`,
// under the task's rules: the format's, a narrowed bound in place of the
// format's. format_error when the test breaks a narrowed bound.
template <typename Test>
void add_quantities(report& r, const formats::format<Test>& f, const Test& test, const task_rules<Test>& task) {
  const std::vector<formats::extent> measured = f.measure(test);
  for (std::size_t k = 0; k < f.quantity_count; ++k) {
    formats::quantity q = f.quantities[k];
    const char* why = nullptr;
    for (const narrowed_bound& b : task.bounds) {
      if (std::string(b.q.name) == q.name) q = b.q, why = b.why;
    }
    r.declare(q.name, q.lo, q.hi, q.decimals);
    if (!measured[k].any) continue;
    for (long long v : {measured[k].least, measured[k].greatest}) {
      const std::string broken = broken_bound(q.name, q.lo, q.hi, v, q.decimals);
      if (!broken.empty()) throw formats::format_error(why != nullptr ? broken + ", " + why : broken);
      r.quantity(q.name, q.lo, q.hi, v, q.decimals);
    }
  }
}

// Adds to `r` the classes of `test`: the format's, then the task's.
template <typename Test>
void add_classes(report& r, const formats::format<Test>& f, const Test& test, const task_rules<Test>& task) {
  const std::vector<bool> in = f.classify(test);
  for (std::size_t k = 0; k < f.class_count; ++k) r.in_class(f.classes[k].name, f.classes[k].what, in[k]);
  for (const own_class<Test>& c : task.classes) r.in_class(c.c.name, c.c.what, c.holds(test));
}

// Both: the whole report of `test`.
template <typename Test>
void add_test(report& r, const formats::format<Test>& f, const Test& test, const task_rules<Test>& task = {}) {
  add_quantities(r, f, test, task);
  add_classes(r, f, test, task);
}

// Validates standard input as a test of the shared format `f` under the
// task's rules, and reports it when asked (--report FILE). Never returns.
template <typename Test>
[[noreturn]] void run(int argc, char** argv, const formats::format<Test>& f, const task_rules<Test>& task = {}) {
  reporter r(argc, argv);
  const std::string& text = r.input();
  try {
    const Test test = f.parse(text);
    r.expect_layout(f.write(test));
    add_quantities(r.contents(), f, test, task);
    // Classes cost a sort on some formats, and only a report shows them.
    if (r.reporting()) add_classes(r.contents(), f, test, task);
  } catch (const formats::format_error& e) {
    r.reject(e.what());
  }
  r.accept();
}

}  // namespace validator
