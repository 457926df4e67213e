// The bounds and classes tables of a task; see bounds_table.h.
#include "task/bounds_table.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "task/nearest.h"

namespace runner {

namespace {

// An end counts as reached when the tests' extent touches or passes it, so a value that breaks the
// bound also reaches that end. An empty extent reaches neither end; `any` is tested first so that
// its `least` is not compared.
bool low_reached(const bound_row& r) { return r.reached.any && r.reached.least <= r.q.lo; }
bool high_reached(const bound_row& r) { return r.reached.any && r.reached.greatest >= r.q.hi; }

// "mex_scan: bounds n reached at both ends; value NOT REACHED": each
// group's names, then its phrase; the empty groups left out.
std::string coverage_line(const task_manifest& task, const std::string& what,
                          const std::vector<std::pair<std::string, std::string>>& groups) {
  std::string line = task.name + ": " + what + " ";
  bool first = true;
  for (const auto& [names, phrase] : groups) {
    if (names.empty()) continue;
    // The separator depends on `first`, not on the position in `groups`, because a skipped group
    // must not leave a stray "; " before the first one printed.
    line += (first ? "" : "; ") + names + " " + phrase;
    first = false;
  }
  return line;
}

}  // namespace

void table_md(std::ostream& md, const std::vector<std::vector<std::string>>& cells) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    md << "|";
    for (const std::string& c : cells[k]) md << " " << c << " |";
    md << "\n";
    // Markdown needs a dashed row right after the header, so row 0 alone goes on to write one,
    // with a column for each of its own cells. Later rows are not padded or cut to that width, so
    // callers must build rows of equal length.
    if (k > 0) continue;
    md << "|";
    for (std::size_t j = 0; j < cells[0].size(); ++j) md << "---|";
    md << "\n";
  }
}

// The first test with a non-empty input serves as the reference, and each later one is compared
// with it; the first mismatch throws. Agreement matters because bound_rows and class_rows pair a
// test's results with these lists by index alone. If no test has input, both lists come back
// empty.
reported_lists task_lists(const std::vector<test_case>& tests) {
  const test_case* first = nullptr;
  for (const test_case& t : tests) {
    if (t.input.empty()) continue;
    if (first == nullptr) {
      first = &t;
      continue;
    }
    const std::string d = lists_difference(first->quantities, first->classes, t.quantities, t.classes);
    if (!d.empty()) {
      throw std::runtime_error(t.name + ": its validator's report lists " + d + " of " + first->name +
                               "'s; every report of a task lists the same");
    }
  }
  if (first == nullptr) return {};
  return {first->quantities, first->classes};
}

// Gives one row per quantity, in the order of `bounds`, even when no test holds a value for it.
// Index k must mean the same quantity in `bounds` and in each test's `reached`.
std::vector<bound_row> bound_rows(const task_manifest& task, const std::vector<task_quantity>& bounds,
                                  const std::vector<test_case>& tests) {
  std::vector<bound_row> rows;
  for (std::size_t k = 0; k < bounds.size(); ++k) {
    bound_row row{bounds[k], {}, "", "", ""};
    auto reason = task.bound_reasons.find(bounds[k].name);
    if (reason != task.bound_reasons.end()) row.reason = reason->second;
    for (const test_case& t : tests) {
      // A test with too few entries, or an empty extent at k, adds nothing. If this holds for all
      // tests, the row's extent and both test names stay empty.
      if (k >= t.reached.size() || !t.reached[k].any) continue;
      const formats::extent& e = t.reached[k];
      // These comparisons must run before the add calls below, which fold this test into the
      // extent being compared. They are strict, so a tie keeps the earlier test: with 3..7 and
      // then 3..9, the first test keeps the least and the second takes the greatest. The first
      // test that counts takes both.
      if (!row.reached.any || e.least < row.reached.least) row.least_test = test_number(t);
      if (!row.reached.any || e.greatest > row.reached.greatest) row.greatest_test = test_number(t);
      row.reached.add(e.least);
      row.reached.add(e.greatest);
    }
    rows.push_back(row);
  }
  return rows;
}

bool both_ends_reached(const bound_row& r) { return low_reached(r) && high_reached(r); }

// The checks are independent, so one row can give several messages. With the bound 1..10 and tests
// reaching 0..8, the lower end is reported as broken by 0, and the upper end as not reached. A
// reason in the manifest excuses an end that is not reached, but never a broken bound.
std::vector<std::string> bound_failures(const task_manifest& task, const std::vector<bound_row>& rows) {
  std::vector<std::string> failures;
  const std::string where = task.name + ": the bound of ";
  for (const bound_row& r : rows) {
    const std::string range = bound_text(r.q.lo, r.q.decimals) + ".." + bound_text(r.q.hi, r.q.decimals);
    const std::string name = where + r.q.name + " (" + range + ")";
    if (r.reached.any && r.reached.least < r.q.lo) {
      failures.push_back(name + " is broken: test " + r.least_test + " holds " +
                         bound_text(r.reached.least, r.q.decimals));
    }
    if (r.reached.any && r.reached.greatest > r.q.hi) {
      failures.push_back(name + " is broken: test " + r.greatest_test + " holds " +
                         bound_text(r.reached.greatest, r.q.decimals));
    }
    const bool both = both_ends_reached(r);
    if (!both && r.reason.empty()) {
      // At least one end is missing here, so once "either end" and the lower end are ruled out,
      // only the upper end is left.
      std::string ends = !low_reached(r) && !high_reached(r) ? "either end"
                         : !low_reached(r)                   ? "its lower end"
                                                             : "its upper end";
      failures.push_back(name + ": no test reaches " + ends + " (the tests reach " +
                         (r.reached.any ? bound_text(r.reached.least, r.q.decimals) + ".." +
                                              bound_text(r.reached.greatest, r.q.decimals)
                                        : std::string("nothing")) +
                         "); add a test, or say why in the manifest: bound " + r.q.name + " REASON");
    }
    // A reason may stand only while an end is missing. Once tests reach both ends it fails the
    // check, so adding a test can mean deleting the manifest's reason.
    if (both && !r.reason.empty()) {
      failures.push_back(name + " is reached at both ends, but the manifest says why not: " + r.reason);
    }
  }
  return failures;
}

std::string bound_text(long long v, int decimals) { return formats::decimal_text(v, decimals); }

// Both branches below add four cells, so each row has 3 + 4 + 1 = 8, matching the header as
// table_md needs.
std::vector<std::vector<std::string>> bounds_cells(const std::vector<bound_row>& rows) {
  std::vector<std::vector<std::string>> cells = {{"quantity", "lower bound", "upper bound", "least reached",
                                                  "on test", "greatest reached", "on test",
                                                  "not reached because"}};
  for (const bound_row& r : rows) {
    std::vector<std::string> line = {r.q.name, bound_text(r.q.lo, r.q.decimals), bound_text(r.q.hi, r.q.decimals)};
    if (r.reached.any) {
      line.push_back(bound_text(r.reached.least, r.q.decimals) + (low_reached(r) ? "" : " (not reached)"));
      line.push_back(r.least_test);
      line.push_back(bound_text(r.reached.greatest, r.q.decimals) + (high_reached(r) ? "" : " (not reached)"));
      line.push_back(r.greatest_test);
    } else {
      line.insert(line.end(), {"none", "", "none", ""});
    }
    line.push_back(r.reason);
    cells.push_back(std::move(line));
  }
  return cells;
}

void bounds_md(std::ostream& md, const std::vector<bound_row>& rows) {
  md << "\n## Bounds\n\nEach quantity's bounds as the task's validator enforces them, and the "
        "least and greatest value the tests hold, with the first test that holds it.\n\n";
  table_md(md, bounds_cells(rows));
}

std::string bounds_line(const task_manifest& task, const std::vector<bound_row>& rows) {
  std::string reached, explained, missed;
  for (const bound_row& r : rows) {
    // The reference picks which of the three strings this name is appended to. Reaching both ends
    // is tested first, so such a quantity is listed as reached even if it has a reason; one
    // missing end is enough to leave that list.
    std::string& list = low_reached(r) && high_reached(r) ? reached : r.reason.empty() ? missed : explained;
    list += (list.empty() ? "" : ", ") + std::string(r.q.name);
  }
  return coverage_line(task, "bounds",
                       {{reached, "reached at both ends"},
                        {explained, "not, as the manifest explains"},
                        {missed, "NOT REACHED"}});
}

// Scans the tests in order for each class and stops at the first that belongs to it. An empty
// `first_test` is how the functions below recognise a class without a test.
std::vector<class_row> class_rows(const task_manifest& task, const std::vector<task_class>& classes,
                                  const std::vector<test_case>& tests) {
  std::vector<class_row> rows;
  for (std::size_t k = 0; k < classes.size(); ++k) {
    class_row row{classes[k], "", ""};
    auto reason = task.class_reasons.find(classes[k].name);
    if (reason != task.class_reasons.end()) row.reason = reason->second;
    for (const test_case& t : tests) {
      // A test whose `in_class` is too short for k counts as not in the class.
      if (k < t.in_class.size() && t.in_class[k]) {
        row.first_test = test_number(t);
        break;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// Exactly one of `first_test` and `reason` must be filled: both empty means an unexplained gap,
// both filled means an outdated excuse.
std::vector<std::string> class_failures(const task_manifest& task, const std::vector<class_row>& rows) {
  std::vector<std::string> failures;
  for (const class_row& r : rows) {
    const std::string name = task.name + ": the class " + r.c.name + " (" + r.c.what + ")";
    if (r.first_test.empty() && r.reason.empty()) {
      failures.push_back(name + " has no test; add one, or say why in the manifest: class " + r.c.name +
                         " REASON");
    }
    if (!r.first_test.empty() && !r.reason.empty()) {
      failures.push_back(name + " has test " + r.first_test + ", but the manifest says why not: " + r.reason);
    }
  }
  return failures;
}

// Checks the names the manifest gives reasons for against the names passed in. Without this a
// misspelt name would go unnoticed, since bound_rows and class_rows look up only the names they
// know.
std::vector<std::string> manifest_name_faults(const task_manifest& task, const std::vector<std::string>& quantities,
                                              const std::vector<std::string>& classes) {
  std::vector<std::pair<int, std::string>> faults;
  auto unknown = [&](const std::map<std::string, int>& lines, const std::vector<std::string>& names,
                     const std::string& kind, const std::string& plural) {
    for (const auto& [name, line] : lines) {
      if (std::find(names.begin(), names.end(), name) != names.end()) continue;
      faults.emplace_back(line, task.path.string() + ":" + std::to_string(line) + ": unknown " + kind + " '" +
                                    name + "'" + suggestion(name, names, plural + " of " + task.name));
    }
  };
  unknown(task.bound_lines, quantities, "quantity", "quantities");
  unknown(task.class_lines, classes, "class", "classes");
  std::sort(faults.begin(), faults.end());
  std::vector<std::string> messages;
  for (auto& f : faults) messages.push_back(std::move(f.second));
  return messages;
}

std::vector<std::vector<std::string>> classes_cells(const std::vector<class_row>& rows) {
  std::vector<std::vector<std::string>> cells = {{"class", "what", "first test", "no test because"}};
  for (const class_row& r : rows) {
    cells.push_back({r.c.name, r.c.what, r.first_test.empty() ? "none" : r.first_test, r.reason});
  }
  return cells;
}

void classes_md(std::ostream& md, const std::vector<class_row>& rows) {
  md << "\n## Classes\n\nEach kind of input the task's tests must show, and the first test of "
        "that kind.\n\n";
  table_md(md, classes_cells(rows));
}

// Names only the classes without a test and gives the covered ones as a count. Of five classes
// with one explained and one missed, the line ends in "; the other 3 covered".
std::string classes_line(const task_manifest& task, const std::vector<class_row>& rows) {
  std::string explained, missed;
  std::size_t covered = 0;
  for (const class_row& r : rows) {
    if (!r.first_test.empty()) {
      ++covered;
      continue;
    }
    std::string& list = r.reason.empty() ? missed : explained;
    list += (list.empty() ? "" : ", ") + std::string(r.c.name);
  }
  // This also holds for a task with no classes, as 0 equals 0. Past this point at least one of the
  // two lists has a name in it.
  if (covered == rows.size()) return task.name + ": classes all covered";
  std::string line = coverage_line(task, "classes",
                                   {{explained, "not covered, as the manifest explains"}, {missed, "NOT COVERED"}});
  // With nothing covered the count is left out, as the lists already name all the classes.
  if (covered > 0) line += "; the other " + std::to_string(covered) + " covered";
  return line;
}

}  // namespace runner
