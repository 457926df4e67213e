// The input formats by name; see test_formats.h.
#include "test_formats.h"

#include <map>
#include <stdexcept>

#include "children_list.h"
#include "circle.h"
#include "coloured_tree.h"
#include "queue_script.h"
#include "sequence.h"

namespace {

// Works on plain text, so that formats whose parsed tests have different types fit in one map.
struct format_ops {
  std::vector<formats::quantity> quantities;
  std::vector<formats::extent> (*measure)(const std::string&);
  std::vector<std::string> (*smaller)(const std::string&);
};

// The format's functions are template arguments rather than parameters: the lambdas then capture
// nothing, which lets them convert to the plain function pointers of format_ops. `k` is deduced
// from the array's length.
template <typename T, T (*parse)(const std::string&), std::string (*write)(const T&),
          std::vector<T> (*shrink)(const T&), std::vector<formats::extent> (*measure)(const T&),
          std::size_t k>
format_ops ops(const formats::quantity (&quantities)[k]) {
  return {{quantities, quantities + k},
          [](const std::string& text) { return measure(parse(text)); },
          [](const std::string& text) {
            std::vector<std::string> texts;
            // Parses once, then writes each shrunk test back as text; no shrunk tests give an
            // empty list.
            for (const T& t : shrink(parse(text))) texts.push_back(write(t));
            return texts;
          }};
}

const std::map<std::string, format_ops>& all_formats() {
  namespace cl = children_list;
  namespace ct = coloured_tree;
  namespace qs = queue_script;
  namespace sq = sequence;
  namespace ci = circle;
  // Built once, on the first call; the language makes that initialisation safe when several
  // threads validate tests at the same time, and afterwards the map is only read.
  static const std::map<std::string, format_ops> all = {
      {"children_list", ops<cl::test, cl::parse, cl::write, cl::shrink, cl::measure>(cl::quantities)},
      {"coloured_tree", ops<ct::test, ct::parse, ct::write, ct::shrink, ct::measure>(ct::quantities)},
      {"queue_script", ops<qs::test, qs::parse, qs::write, qs::shrink, qs::measure>(qs::quantities)},
      {"sequence", ops<sq::test, sq::parse, sq::write, sq::shrink, sq::measure>(sq::quantities)},
      {"circle", ops<ci::test, ci::parse, ci::write, ci::shrink, ci::measure>(ci::quantities)},
  };
  return all;
}

// The reference stays valid because the map is static and const. The functions below that go
// through here throw for an unknown name, while known_format just returns false.
const format_ops& find(const std::string& format) {
  auto it = all_formats().find(format);
  if (it == all_formats().end()) throw std::runtime_error("unknown format " + format);
  return it->second;
}

}  // namespace

bool known_format(const std::string& format) { return all_formats().count(format) != 0; }

// Drops the measured extents: an invalid test shows itself by the exception alone.
void validate_test(const std::string& format, const std::string& text) { find(format).measure(text); }

std::vector<formats::quantity> format_quantities(const std::string& format) {
  return find(format).quantities;
}

std::vector<formats::extent> measure_test(const std::string& format, const std::string& text) {
  return find(format).measure(text);
}

std::vector<std::string> smaller_tests(const std::string& format, const std::string& text) {
  return find(format).smaller(text);
}
