// Task manifests; see manifest.h.
#include "manifest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Reading splits at blanks, so no word contains one and different commands cannot share a label.
std::string join_words(const std::vector<std::string>& command) {
  std::string text;
  for (const std::string& word : command) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

namespace {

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
  m.name = path.parent_path().filename().string();
  m.path = path;
  reader r{path};
  std::string text;
  while (std::getline(in, text)) {
    // Counted before blank and comment lines are skipped, so messages match the line seen in an
    // editor.
    ++r.line;
    // Cuts at the first '#' even inside a word; without one, find gives npos and the whole line
    // stays.
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    // Returns a reference into rest, not a copy: strtod and strtol leave end pointing into that
    // string, and it is read after the call.
    auto single = [&]() -> const std::string& {
      if (rest.size() != 1) r.error("'" + key + "' takes one value");
      return rest[0];
    };
    auto command = [&]() {
      if (rest.empty()) r.error("'" + key + "' needs a command");
      return rest;
    };
    if (key == "time_limit") {
      char* end = nullptr;
      m.time_limit = std::strtod(single().c_str(), &end);
      // A leftover character rejects "2s" and "abc" alike, and isfinite rejects "inf" and "nan",
      // which strtod accepts.
      if (*end != '\0' || !std::isfinite(m.time_limit) || !(m.time_limit > 0)) {
        r.error("time_limit must be a positive number of seconds");
      }
    } else if (key == "memory_limit") {
      char* end = nullptr;
      m.memory_limit_mib = std::strtol(single().c_str(), &end, 10);
      // Parsing stops at the point of "2.5", so fractions are refused.
      if (*end != '\0' || m.memory_limit_mib <= 0) {
        r.error("memory_limit must be a positive whole number of MiB");
      }
    } else if (key == "format") {
      m.format = single();
    } else if (key == "check") {
      m.check = single();
    } else if (key == "judge") {
      m.judge = command();
    } else if (key == "program") {
      // Order is kept, because the first program is the reference for "agree".
      m.programs.push_back(command());
    } else if (key == "test") {
      m.tests.push_back({command(), {}, r.line});
    } else if (key == "stress") {
      m.stress.push_back(command());
    } else if (key == "expect") {
      // An expectation attaches to the latest test, so its place in the file matters.
      if (m.tests.empty()) r.error("'expect' must follow a test");
      if (rest.size() < 2) r.error("'expect' takes a program and a verdict");
      std::optional<verdict> v = parse_expected_verdict(rest.back());
      if (!v) r.error("unknown verdict '" + rest.back() + "'");
      // With the verdict removed, the remaining words form the label: "expect mex_scan 5 TL" looks
      // for the program "mex_scan 5".
      rest.pop_back();
      std::string label = join_words(rest);
      bool known = false;
      // Only programs listed above this line are known yet, so they must come before the
      // expectations that name them.
      for (const auto& p : m.programs) known = known || join_words(p) == label;
      if (!known) r.error("'" + label + "' is not a program of this task");
      m.tests.back().expect[label] = *v;
    } else {
      r.error("unknown entry '" + key + "'");
    }
  }
  // Missing entries belong to no line.
  r.line = 0;
  // Zero can mean absent because the branch above refuses zero as a value.
  if (m.time_limit == 0) r.error("no time_limit");
  if (m.memory_limit_mib == 0) r.error("no memory_limit");
  if (m.format.empty()) r.error("no format");
  if (m.check.empty()) r.error("no check");
  if (m.programs.empty()) r.error("no program");
  if (m.tests.empty()) r.error("no test");
  // Both sides are booleans, so != catches a judge without the check as well as the check without
  // a judge.
  if ((m.check == "judge") != !m.judge.empty()) r.error("a judge goes with 'check judge', and only there");
  return m;
}
