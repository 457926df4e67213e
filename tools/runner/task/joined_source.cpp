// One program's sources joined into one file; see joined_source.h.
#include "task/joined_source.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "process.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The name in a line `#include "name"` (blanks allowed around the '#').
std::optional<std::string> quoted_include(const std::string& line) {
  std::size_t k = line.find_first_not_of(" \t");
  if (k == std::string::npos || line[k] != '#') return std::nullopt;
  k = line.find_first_not_of(" \t", k + 1);
  if (k == std::string::npos || line.compare(k, 7, "include") != 0) return std::nullopt;
  k = line.find_first_not_of(" \t", k + 7);
  if (k == std::string::npos || line[k] != '"') return std::nullopt;
  const std::size_t end = line.find('"', k + 1);
  if (end == std::string::npos) return std::nullopt;
  // With `#include "a.h"`, k is 9 and end is 13, so this takes 3 characters from 10: a.h. An
  // include in angle brackets has already returned nullopt, which keeps its line in the joined
  // text.
  return line.substr(k + 1, end - k - 1);
}

// Splitting into words ignores indentation and accepts a blank after the '#'.
bool is_pragma_once(const std::string& line) {
  std::istringstream words(line);
  std::string a, b, c;
  words >> a >> b >> c;
  return (a == "#pragma" && b == "once" && c.empty()) || (a == "#" && b == "pragma" && c == "once");
}

class joiner {
 public:
  joiner(std::string program, std::vector<fs::path> includes)
      : program_(std::move(program)), includes_(std::move(includes)) {}

  // Appends `file` (once), its includes expanded in place.
  void add(const fs::path& file) {
    const fs::path canonical = fs::weakly_canonical(file);
    // Marked as seen before its lines are read, so headers that include each other end the
    // recursion here. The canonical path makes two spellings of one file count as one.
    if (!seen_.insert(canonical).second) return;
    out_.files.push_back(canonical);
    out_.text += "// " + canonical.filename().string() + "\n";
    std::istringstream in(proc::slurp(canonical));
    for (std::string line; std::getline(in, line);) {
      if (is_pragma_once(line)) continue;
      if (const std::optional<std::string> name = quoted_include(line)) {
        const fs::path header = find(canonical, *name);
        // Noted even when the header was already joined; a repeat is harmless, since add() skips a
        // unit it has seen.
        if (header.extension() == ".h") headers_.push_back(header);
        add(header);
        continue;
      }
      // getline drops the line feed, so adding it back also ends a last line that had none, and
      // the next file's banner starts on its own line.
      out_.text += line + "\n";
    }
  }

  // The sibling units of the headers taken in; each may take in more.
  void add_units() {
    // Goes by index and reads the size again each time: add() may append to headers_, which would
    // invalidate iterators. Headers that a unit brings in are thus visited too.
    for (std::size_t k = 0; k < headers_.size(); ++k) {
      fs::path unit = headers_[k];
      unit.replace_extension(".cpp");
      if (fs::is_regular_file(unit)) add(unit);
    }
  }

  joined_source result() && { return std::move(out_); }

 private:
  // The including file's own folder comes first, then the include folders in their listed order;
  // the first that holds the file wins.
  fs::path find(const fs::path& from, const std::string& name) const {
    std::vector<fs::path> places = {from.parent_path()};
    places.insert(places.end(), includes_.begin(), includes_.end());
    auto found = std::find_if(places.begin(), places.end(),
                              [&](const fs::path& dir) { return fs::is_regular_file(dir / name); });
    if (found == places.end()) {
      throw std::runtime_error(program_ + ": " + from.string() + " includes \"" + name +
                               "\", which is in none of its folders");
    }
    return fs::weakly_canonical(*found / name);
  }

  std::string program_;
  std::vector<fs::path> includes_;
  std::set<fs::path> seen_;
  std::vector<fs::path> headers_;  // in the order first met
  joined_source out_;
};

}  // namespace

joined_source join_sources(const fs::path& bin, const std::string& program) {
  const fs::path path = bin / "sources" / (program + ".txt");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string() + ", the sources of " + program);
  std::vector<fs::path> sources, includes;
  std::string key, value;
  // Entries are pairs of words split at whitespace, so a path with a blank in it does not fit this
  // format.
  while (in >> key >> value) {
    if (key != "source" && key != "include") throw std::runtime_error(path.string() + ": unknown entry " + key);
    (key == "source" ? sources : includes).push_back(value);
  }
  if (sources.empty()) throw std::runtime_error(path.string() + " names no source");
  joiner j(program, includes);
  for (const fs::path& source : sources) j.add(source);
  // Runs after every source is added, so units follow the listed sources, and a unit that is
  // itself listed is not joined twice.
  j.add_units();
  return std::move(j).result();
}

}  // namespace runner
