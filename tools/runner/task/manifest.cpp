// Task manifests; see manifest.h.
#include "task/manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "task/formatted.h"
#include "task/nearest.h"

namespace runner {

// Turns a task's manifest text into one task_manifest in a single pass, stopping at the first
// mistake with an exception that carries the file's path and, where one line is at fault, its
// number. Each line loses its comment, is split at blanks into a key and its words, and goes to
// the branch for that key, which checks the words before or just after storing them. Order matters
// where a line refers back: `sample` and `expect` act on the last test read, and `expect` finds
// only programs listed above it. What depends on the whole file, such as required entries and
// entries that exclude each other, is checked after the last line.
std::string join_words(const std::vector<std::string>& command) {
  std::string text;
  for (const std::string& word : command) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

std::string number_text(double v) { return formatted("%g", v); }

namespace {

// Every key that read_manifest reads, in the order manifest.h describes
// them: a key is accepted when it is here, and a new key gets its reading
// below and its name here.
const std::vector<std::string> manifest_keys = {
    "label", "time_limit", "memory_limit", "output_limit", "ac_to_time_limit", "time_limit_to_tle",
    "time_resolution", "timed_on", "timing", "untimed", "no_time_window", "format", "judge", "program",
    "wrong", "test", "test_file", "expect", "sample", "stress", "bound", "class", "checker",
    "float_absolute_tolerance", "float_relative_tolerance"};

// Holds for a verdict whose own name the manifest's verdict parser accepts, so the lists of names
// in messages follow that parser and need no second table.
bool expected(verdict v) { return parse_expected_verdict(verdict_name(v)).has_value(); }
// The verdicts a `wrong` line may ask for: OK and `skip` can be written in a manifest, but neither
// says that a solution fails.
bool failing(verdict v) { return expected(v) && v != verdict::OK && v != verdict::skip; }

struct reader {
  std::filesystem::path path;
  int line = 0;

  [[noreturn]] void error(const std::string& what) const {
    const std::string where = line > 0 ? ":" + std::to_string(line) : "";
    throw std::runtime_error(path.string() + where + ": " + what);
  }
};

}  // namespace

task_manifest read_manifest(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  task_manifest m;
  // Taken from the path as given, not from the file system: tasks/mex/task.txt gives "mex", and a
  // bare task.txt, which has no folder in its path, gives an empty name.
  m.name = path.parent_path().filename().string();
  m.path = path;
  reader r{path};
  // Appends a solution. Programs are only ever added at the end, so an index stored by `expect`
  // stays right; labels must be unique because `expect` finds a program by its label.
  auto add_program = [&](std::vector<std::string> command, std::optional<verdict> must_fail) {
    const std::string label = join_words(command);
    for (const program& p : m.programs) {
      if (p.label == label) r.error("'" + label + "' is listed twice");
    }
    // Keeps programs[0] an accepted solution, since it serves as the reference.
    if (m.programs.empty() && must_fail) r.error("the first solution listed must be an accepted 'program'");
    m.programs.push_back({label, std::move(command), must_fail, r.line});
  };
  std::string text;
  while (std::getline(in, text)) {
    ++r.line;
    // A '#' cuts the line wherever it stands, even inside a word or a reason. Without one, find
    // gives npos and substr keeps the whole line.
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    std::string key;
    // Blank and comment-only lines end here, after they were counted, so line numbers match the
    // file.
    if (!(words >> key)) continue;
    if (std::find(manifest_keys.begin(), manifest_keys.end(), key) == manifest_keys.end()) {
      r.error("unknown entry '" + key + "'" + suggestion(key, manifest_keys, "entries"));
    }
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    auto single = [&]() -> const std::string& {
      if (rest.size() != 1) r.error("'" + key + "' takes one value");
      return rest[0];
    };
    auto command = [&]() {
      if (rest.empty()) r.error("'" + key + "' needs a command");
      return rest;
    };
    // A decimal number, NaN for anything else, so that every range check
    // below refuses it.
    auto number = [](const std::string& word) {
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      // strtod stops at the first character it cannot use, so "2s" leaves end at 's' and gives
      // NaN. "inf" is read to its end, and isfinite refuses it.
      return *end == '\0' && std::isfinite(v) ? v : std::nan("");
    };
    if (key == "label") {
      m.label = single();
      if (m.label.size() != 1 || m.label[0] < 'A' || m.label[0] > 'Z') r.error("label must be one letter, A to Z");
    } else if (key == "time_limit") {
      m.time_limit = number(single());
      // Written as !(x > 0), not x <= 0: a comparison with NaN is false, so only the negated form
      // refuses a word that was no number.
      if (!(m.time_limit > 0)) r.error("time_limit must be a positive number of seconds");
    } else if (key == "ac_to_time_limit" || key == "time_limit_to_tle") {
      // The format's defaults are its least: a factor may only widen the room.
      const bool ac = key == "ac_to_time_limit";
      double& factor = ac ? m.ac_to_time_limit : m.time_limit_to_tle;
      const double least = ac ? 2 : 1.5;
      factor = number(single());
      if (!(factor >= least)) r.error(key + " must be a number of at least " + number_text(least));
    } else if (key == "time_resolution") {
      m.time_resolution = number(single());
      if (!(m.time_resolution > 0)) r.error("time_resolution must be a positive number of seconds");
    } else if (key == "timed_on") {
      if (rest.empty()) r.error("'timed_on' names the machine");
      m.timed_on = join_words(rest);
    } else if (key == "timing") {
      // Four words at least, so that the test's generator line, everything from the fourth word
      // on, is never empty.
      if (rest.size() < 4) r.error("'timing' takes a program, seconds, an input hash and a test");
      timing_line t{rest[0], number(rest[1]), rest[2], {rest.begin() + 3, rest.end()}, r.line};
      if (!(t.seconds >= 0)) r.error("a timing's seconds must be a number of at least 0");
      for (const timing_line& earlier : m.timings) {
        if (earlier.program == t.program) r.error("a second timing of " + t.program);
      }
      m.timings.push_back(std::move(t));
    } else if (key == "untimed") {
      if (rest.size() < 2) r.error("'untimed' takes a program and the reason no CPU time bounds it");
      if (m.untimed.count(rest[0]) != 0) r.error("a second reason for " + rest[0]);
      m.untimed[rest[0]] = join_words({rest.begin() + 1, rest.end()});
    } else if (key == "no_time_window") {
      if (rest.empty()) r.error("'no_time_window' takes the reason");
      m.no_window_reason = join_words(rest);
    } else if (key == "memory_limit" || key == "output_limit") {
      char* end = nullptr;
      long& mib = key == "memory_limit" ? m.memory_limit_mib : m.output_limit_mib;
      mib = std::strtol(single().c_str(), &end, 10);
      // "1.5" stops at the point and is refused. As 0 is refused too, a memory limit of 0 after
      // the loop can only mean that no line gave one.
      if (*end != '\0' || mib <= 0) r.error(key + " must be a positive whole number of MiB");
    } else if (key == "format") {
      m.format = single();
      m.format_line = r.line;
    } else if (key == "judge") {
      m.judge = command();
      m.judge_line = r.line;
    } else if (key == "checker") {
      m.checker = single();
      m.checker_line = r.line;
    } else if (key == "float_absolute_tolerance" || key == "float_relative_tolerance") {
      std::optional<double>& tolerance =
          key == "float_absolute_tolerance" ? m.tolerance.absolute : m.tolerance.relative;
      // The optional tells a tolerance of 0, which is valid, from none given, so a repeat is
      // caught even after a 0.
      if (tolerance) r.error("a second " + key);
      tolerance = number(single());
      if (!(*tolerance >= 0)) r.error(key + " must be a number of at least 0");
    } else if (key == "program") {
      add_program(command(), std::nullopt);
    } else if (key == "wrong") {
      if (rest.size() < 2) r.error("'wrong' takes a verdict and a command");
      const std::optional<verdict> v = parse_expected_verdict(rest[0]);
      if (!v || !failing(*v)) {
        // Only failing verdicts are offered as the near name: for TLE the message adds "did you
        // mean TL?".
        const std::optional<std::string> near = nearest_name(rest[0], verdict_names(failing));
        r.error("a wrong solution must fail with WA, PE, TL, ML, OLE or RE, not '" + rest[0] + "'" +
                (near ? "; did you mean " + *near + "?" : ""));
      }
      add_program({rest.begin() + 1, rest.end()}, v);
    } else if (key == "test" || key == "test_file") {
      test_line t{command(), {}, r.line};
      if (key == "test_file") {
        const std::filesystem::path file = single();
        // Compares whole path components, so "../x.in" is refused while a file named "a..b" is
        // not.
        if (file.is_absolute() || std::find(file.begin(), file.end(), "..") != file.end()) {
          r.error("test_file takes a path inside the task's folder, not '" + file.string() + "'");
        }
        t.file = path.parent_path() / file;
        if (!std::filesystem::is_regular_file(t.file)) r.error("test_file " + file.string() + ": no such file");
        // Puts the key in front, giving {"test_file", "data/x.in"}, the name this test is shown
        // under and compared by below.
        t.command.insert(t.command.begin(), key);
      }
      for (const test_line& earlier : m.tests) {
        // Compares words, not text: extra blanks do not make a new test, but another seed does.
        if (earlier.command == t.command) {
          r.error("the same test as line " + std::to_string(earlier.line));
        }
      }
      m.tests.push_back(std::move(t));
    } else if (key == "sample") {
      if (m.tests.empty()) r.error("'sample' must follow a test");
      if (!rest.empty()) r.error("'sample' takes no value");
      m.tests.back().sample = true;
    } else if (key == "bound" || key == "class") {
      const bool bound = key == "bound";
      if (rest.size() < 2) {
        r.error(bound ? "'bound' takes a quantity and the reason its tests do not reach it"
                      : "'class' takes an input class and the reason no test is in it");
      }
      // Both kinds share one branch; the references choose the map, and the first word is its key,
      // with one reason allowed for each name.
      std::map<std::string, std::string>& reasons = bound ? m.bound_reasons : m.class_reasons;
      if (reasons.count(rest[0]) != 0) {
        r.error((bound ? "a second reason for the bound of " : "a second reason for the class ") + rest[0]);
      }
      reasons[rest[0]] = join_words({rest.begin() + 1, rest.end()});
      (bound ? m.bound_lines : m.class_lines)[rest[0]] = r.line;
    } else if (key == "stress") {
      // The two lists grow together, so stress_lines[k] is the line of stress[k].
      m.stress.push_back(command());
      m.stress_lines.push_back(r.line);
    } else if (key == "expect") {
      if (m.tests.empty()) r.error("'expect' must follow a test");
      if (rest.size() < 2) r.error("'expect' takes a program and a verdict");
      // The verdict is the last word because a label may hold blanks: in `expect mex_scan 3 TL`
      // the verdict is TL and the label, once it is popped, is "mex_scan 3".
      std::optional<verdict> v = parse_expected_verdict(rest.back());
      if (!v) {
        r.error("unknown verdict '" + rest.back() + "'" +
                suggestion(rest.back(), verdict_names(expected), "verdicts"));
      }
      rest.pop_back();
      const std::string label = join_words(rest);
      std::size_t p = 0;
      while (p < m.programs.size() && m.programs[p].label != label) ++p;
      if (p == m.programs.size()) {
        std::vector<std::string> labels;
        for (const program& known : m.programs) labels.push_back(known.label);
        r.error("'" + label + "' is not a program of this task" + suggestion(label, labels, "programs"));
      }
      m.tests.back().expect[p] = *v;
    } else {
      // Reached only by a key that is listed in manifest_keys but has no branch above. That is a
      // mistake in the program, not in the manifest, hence logic_error and no line number.
      throw std::logic_error("the manifest key " + key + " of manifest_keys has no reading");
    }
  }
  // A folder opens as a stream whose first read fails, as does a file on a
  // failing disk: that is a manifest that cannot be read, not an empty one.
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  // From here on a message concerns the whole file, so it must not carry the number of the last
  // line read.
  r.line = 0;
  if (m.time_limit == 0) r.error("no time_limit");
  if (m.memory_limit_mib == 0) r.error("no memory_limit");
  if (m.format.empty()) r.error("no format");
  if (m.programs.empty()) r.error("no program");
  if (m.tests.empty()) r.error("no test");
  if (std::none_of(m.tests.begin(), m.tests.end(), [](const test_line& t) { return t.sample; })) {
    r.error("no test is marked `sample`: a judge package shows at least one test in the statement; write "
            "`sample` on the line after that test's `test` line");
  }
  // Pairs that exclude each other are checked here and not in their branches, since either line
  // may come first.
  if (!m.checker.empty() && !m.judge.empty()) {
    r.error("a checker judges batch runs, a judge dialogues: a task has one or the other");
  }
  // any() asks whether a tolerance was given, not how large it is, so an explicit 0 clashes with a
  // checker as well.
  if (!m.checker.empty() && m.tolerance.any()) {
    r.error("float tolerances are the comparison of tokens, which a checker replaces");
  }
  if (!m.no_window_reason.empty() && !m.timings.empty()) {
    r.error("timing lines and no_time_window: the window is recorded or it is not");
  }
  return m;
}

}  // namespace runner
