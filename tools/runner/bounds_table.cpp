// The bounds table of a task; see bounds_table.h.
#include "bounds_table.h"

#include <cstdio>
#include <cstdlib>

namespace runner {

namespace {

// The any test comes first, so a quantity that no test holds counts as reaching neither end. A
// value beyond the bound counts as reaching it too; bound_failures reports that case separately as
// broken.
bool low_reached(const bound_row& r) { return r.reached.any && r.reached.least <= r.q.lo; }
bool high_reached(const bound_row& r) { return r.reached.any && r.reached.greatest >= r.q.hi; }

}  // namespace

// Gives one row per quantity, in the order of bounds. Entry k of a test's reached belongs to
// bounds[k], so both lists must keep the same order; a test with a shorter list or no value at k
// is skipped.
std::vector<bound_row> bound_rows(const task_manifest& task, const std::vector<formats::quantity>& bounds,
                                  const std::vector<test_case>& tests) {
  std::vector<bound_row> rows;
  for (std::size_t k = 0; k < bounds.size(); ++k) {
    bound_row row{bounds[k], {}, "", "", ""};
    auto reason = task.bound_reasons.find(bounds[k].name);
    if (reason != task.bound_reasons.end()) row.reason = reason->second;
    for (const test_case& t : tests) {
      if (k >= t.reached.size() || !t.reached[k].any) continue;
      const formats::extent& e = t.reached[k];
      // Both names are settled before the add calls, while the row still holds only the earlier
      // tests. The strict comparisons keep the first test on a tie: after 3..7, a test with 3..9
      // changes greatest_test but not least_test.
      if (!row.reached.any || e.least < row.reached.least) row.least_test = test_number(t);
      if (!row.reached.any || e.greatest > row.reached.greatest) row.greatest_test = test_number(t);
      row.reached.add(e.least);
      row.reached.add(e.greatest);
    }
    rows.push_back(row);
  }
  return rows;
}

// An empty result means the table is in order. One row can add several failures, for instance when
// both ends are broken. Reaching only one end still needs a reason in the manifest.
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
    const bool both = low_reached(r) && high_reached(r);
    if (!both && r.reason.empty()) {
      std::string ends = !low_reached(r) && !high_reached(r) ? "either end"
                         : !low_reached(r)                   ? "its lower end"
                                                             : "its upper end";
      failures.push_back(name + ": no test reaches " + ends + " (the tests reach " +
                         (r.reached.any ? bound_text(r.reached.least, r.q.decimals) + ".." +
                                              bound_text(r.reached.greatest, r.q.decimals)
                                        : std::string("nothing")) +
                         "); add a test, or say why in the manifest: bound " + r.q.name + " REASON");
    }
    // A reason must go once the tests reach both ends, so the manifest cannot keep an outdated
    // excuse.
    if (both && !r.reason.empty()) {
      failures.push_back(name + " is reached at both ends, but the manifest says why not: " + r.reason);
    }
  }
  // bound_rows looks reasons up by exact name, so a misspelled one would otherwise attach to no
  // row and go unnoticed.
  for (const auto& [quantity, reason] : task.bound_reasons) {
    bool known = false;
    for (const bound_row& r : rows) known = known || quantity == r.q.name;
    if (!known) {
      std::string names;
      for (const bound_row& r : rows) names += (names.empty() ? "" : ", ") + std::string(r.q.name);
      failures.push_back(task.name + ": the manifest gives a reason for the bound of " + quantity +
                         ", which the task does not bound (its quantities: " + names + ")");
    }
  }
  return failures;
}

// Reads v as a count of units of the last decimal place. The sign is printed apart because the
// whole part may be zero, and the fraction is padded with zeros: v = -5 with 2 decimals gives
// scale 100 and "-0.05".
std::string bound_text(long long v, int decimals) {
  if (decimals == 0) return std::to_string(v);
  long long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%0*lld", v < 0 ? "-" : "", std::llabs(v / scale), decimals,
                std::llabs(v % scale));
  return text;
}

void bounds_md(std::ostream& md, const std::vector<bound_row>& rows) {
  md << "\n## Bounds\n\nEach quantity's bounds as the task's validator enforces them, and the "
        "least and greatest value the tests hold, with the first test that holds it.\n\n"
     << "| quantity | lower bound | upper bound | least reached | on test | greatest reached | "
        "on test | not reached because |\n|---|---|---|---|---|---|---|---|\n";
  for (const bound_row& r : rows) {
    md << "| " << r.q.name << " | " << bound_text(r.q.lo, r.q.decimals) << " | "
       << bound_text(r.q.hi, r.q.decimals) << " | ";
    if (r.reached.any) {
      md << bound_text(r.reached.least, r.q.decimals) << (low_reached(r) ? "" : " (not reached)")
         << " | " << r.least_test << " | " << bound_text(r.reached.greatest, r.q.decimals)
         << (high_reached(r) ? "" : " (not reached)") << " | " << r.greatest_test;
    } else {
      // Fills the same four cells as the branch above, with both test cells blank, so the reason
      // stays in the last column.
      md << "none |  | none | ";
    }
    md << " | " << r.reason << " |\n";
  }
}

std::string bounds_line(const task_manifest& task, const std::vector<bound_row>& rows) {
  std::string reached, explained, missed;
  for (const bound_row& r : rows) {
    // Each quantity lands in exactly one list. Reaching both ends wins over a reason, and missing
    // even one end without a reason puts it under NOT REACHED.
    std::string& list = low_reached(r) && high_reached(r) ? reached : r.reason.empty() ? missed : explained;
    list += (list.empty() ? "" : ", ") + std::string(r.q.name);
  }
  std::vector<std::string> parts;
  if (!reached.empty()) parts.push_back(reached + " reached at both ends");
  if (!explained.empty()) parts.push_back(explained + " not, as the manifest explains");
  if (!missed.empty()) parts.push_back(missed + " NOT REACHED");
  std::string line = task.name + ": bounds ";
  for (std::size_t k = 0; k < parts.size(); ++k) line += (k ? "; " : "") + parts[k];
  return line;
}

}  // namespace runner
