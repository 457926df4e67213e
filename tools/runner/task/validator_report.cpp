// What a task's validator reports; see validator_report.h.
#include "task/validator_report.h"

#include <sstream>
#include <stdexcept>

#include "task/bounds_table.h"

namespace runner {

namespace {

// Reads a whole decimal number into `v` (true) or a "-" (false); throws,
// naming `what`, for anything else.
bool read_number(std::istringstream& in, long long& v, const std::string& what) {
  std::string word;
  if (!(in >> word)) throw std::runtime_error("no " + what);
  if (word == "-") return false;
  // Takes the count of characters that stoll read, which stops at the first one that cannot belong
  // to the number: "12x" gives 2 against a size of 3, so the word is refused below.
  std::size_t used = 0;
  try {
    v = std::stoll(word, &used);
  } catch (const std::exception&) {
    // Both a word with no number at its start and a value too large for long long land here, and
    // end in the same message as a half-read word.
    used = 0;
  }
  if (used == 0 || used != word.size()) throw std::runtime_error(what + " '" + word + "' is not a whole number");
  return true;
}

// Joins the names in list order, so comparing two results also compares the order.
template <typename T>
std::string names(const std::vector<T>& list) {
  std::string text;
  for (const T& item : list) text += (text.empty() ? "" : ", ") + item.name;
  return text.empty() ? "none" : text;
}

}  // namespace

validator_report read_validator_report(const std::string& text) {
  validator_report r;
  std::istringstream lines(text);
  std::size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    try {
      // A stream for each line keeps a short line from taking its missing fields from the next
      // one. An empty line leaves `key` empty and is refused by the last branch.
      std::istringstream in(line);
      std::string key, name;
      in >> key >> name;
      if (key == "quantity" && !name.empty()) {
        if (!r.classes.empty()) throw std::runtime_error("a quantity after a class");
        task_quantity q{name, 0, 0, 0};
        long long decimals = 0, least = 0, greatest = 0;
        if (!read_number(in, q.lo, "lower bound") || !read_number(in, q.hi, "upper bound") ||
            !read_number(in, decimals, "number of decimals")) {
          throw std::runtime_error("a bound of '-'");
        }
        // 10^18 is the greatest power of ten that a long long holds; checking the range first also
        // makes the cast to int lossless.
        if (q.lo > q.hi || decimals < 0 || decimals > 18) throw std::runtime_error("no bound");
        q.decimals = static_cast<int>(decimals);
        formats::extent e;
        const bool any = read_number(in, least, "least value");
        // Both are "-" or neither is; with both, `e` stays as constructed and nothing is added to
        // it.
        if (read_number(in, greatest, "greatest value") != any) throw std::runtime_error("one of least and greatest '-'");
        if (any) {
          e.add(least);
          e.add(greatest);
        }
        std::string extra;
        if (in >> extra) throw std::runtime_error("'" + extra + "' after the greatest value");
        // Pushed together, and only once the whole line has passed, so that reached[k] belongs to
        // quantities[k].
        r.quantities.push_back(q);
        r.reached.push_back(e);
      } else if (key == "class" && !name.empty()) {
        std::string member;
        in >> member;
        if (member != "0" && member != "1") throw std::runtime_error("membership '" + member + "', not 0 or 1");
        std::string what;
        // Takes the rest of the line, inner spaces included: `class star 1 one centre` gives "one
        // centre".
        std::getline(in >> std::ws, what);
        if (what.empty()) throw std::runtime_error("no text for the class");
        r.classes.push_back({name, what});
        r.in_class.push_back(member == "1");
      } else {
        throw std::runtime_error("expected `quantity NAME LO HI DECIMALS LEAST GREATEST` or `class NAME 0|1 WHAT`");
      }
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return r;
}

std::string lists_difference(const std::vector<task_quantity>& a_quantities, const std::vector<task_class>& a_classes,
                             const std::vector<task_quantity>& b_quantities, const std::vector<task_class>& b_classes) {
  // Names go before bounds, so a quantity added or moved is told as a change of the list. Each
  // message puts `b` first, then `a`.
  if (names(a_quantities) != names(b_quantities)) {
    return "the quantities " + names(b_quantities) + " against " + names(a_quantities);
  }
  for (std::size_t k = 0; k < a_quantities.size(); ++k) {
    const task_quantity &a = a_quantities[k], &b = b_quantities[k];
    if (a == b) continue;
    // The names agree by now, so the difference is in lo, hi or decimals, and each side is written
    // with its own decimals.
    return "the bound of " + a.name + ", " + bound_text(b.lo, b.decimals) + ".." + bound_text(b.hi, b.decimals) +
           " against " + bound_text(a.lo, a.decimals) + ".." + bound_text(a.hi, a.decimals);
  }
  if (names(a_classes) != names(b_classes)) return "the classes " + names(b_classes) + " against " + names(a_classes);
  for (std::size_t k = 0; k < a_classes.size(); ++k) {
    if (!(a_classes[k] == b_classes[k])) {
      return "the class " + a_classes[k].name + " as '" + b_classes[k].what + "' against '" + a_classes[k].what + "'";
    }
  }
  // Reached only when no check above returned; otherwise the first difference alone is told.
  return "";
}

}  // namespace runner
