// The run's provenance and the per-task records; see run_record.h. A record
// is lines of tab-separated fields, the first naming what the line holds;
// a field never holds a tab or a line break (they are written as spaces).
#include "report/run_record.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace runner {

namespace {

// Saves each task's result rows as a small text file, reads such files back, and gathers the facts
// that describe the current run. write_record and parse_record mirror each other: a line's name,
// field count and field order must change in both together. The first line marks the format, so a
// file that starts with other text is refused whole. read_records runs parse_record over a folder
// and drops the files it throws on. this_run stands apart from the records and relies on helpers
// that answer "unknown" instead of failing.
const char* const header = "runner task record 1";

std::string field(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // A stray tab would raise the line's field count, and parse_record would then refuse the whole
    // file.
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::string number(double v) {
  char buffer[32];
  // Seventeen significant digits bring a finite double back unchanged through std::stod: 0.1 is
  // written as 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// Joins name=count pairs with commas, in the map's key order. An empty map gives an empty field,
// which counts_of reads back as an empty map.
std::string counts(const std::map<verdict, int>& m) {
  std::string text;
  for (auto [v, n] : m) {
    if (!text.empty()) text += ',';
    text += verdict_name(v);
    text += '=';
    text += std::to_string(n);
  }
  return text;
}

verdict verdict_named(const std::string& name) {
  if (const std::optional<verdict> v = parse_verdict(name)) return *v;
  throw std::invalid_argument("no verdict " + name);
}

std::map<verdict, int> counts_of(const std::string& text) {
  std::map<verdict, int> m;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("bad count " + item);
    m[verdict_named(item.substr(0, eq))] = std::stoi(item.substr(eq + 1));
  }
  return m;
}

// Keeps empty fields, so a blank value still holds its place: "a", tab, tab, "b" gives three
// fields. An empty line gives one empty field, so f[0] exists for every line parsed.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = line.find('\t', from);
    // Without a further tab the count is npos - from, which is still past the end, so substr stops
    // at the line's end.
    fields.push_back(line.substr(from, tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// Throws std::invalid_argument or std::out_of_range on anything that is not a record.
task_record parse_record(std::istream& in) {
  std::string line;
  if (!std::getline(in, line) || line != header) throw std::invalid_argument("not a record");
  task_record r;
  bool ended = false;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = split_tabs(line);
    if (f[0] == "task" && f.size() == 4) {
      r.task = f[1], r.made = f[2], r.commit = f[3];
    } else if (f[0] == "failures" && f.size() == 2) {
      r.failures = std::stoul(f[1]);
    } else if (f[0] == "program" && f.size() == 18) {
      program_row p;
      // A program line does not carry the task's name, so the task line has to come before it, as
      // write_record puts it.
      p.task = r.task;
      p.program = f[1];
      p.time_limit = std::stod(f[2]);
      p.memory_limit_mib = std::stol(f[3]);
      p.ok = std::stoi(f[4]), p.passed = std::stoi(f[5]), p.run = std::stoi(f[6]), p.skipped = std::stoi(f[7]);
      p.unexpected = std::stoi(f[8]);
      p.verdicts = counts_of(f[9]);
      p.expected_failures = counts_of(f[10]);
      p.first_failed_test = f[11];
      p.worst_cpu = std::stod(f[12]), p.worst_wall = std::stod(f[13]);
      p.worst_test = f[14];
      p.worst_peak_kib = std::stol(f[15]);
      p.min_queries = std::stol(f[16]), p.max_queries = std::stol(f[17]);
      r.rows.push_back(std::move(p));
    } else if (f[0] == "end" && f.size() == 1) {
      // write_record puts this line last, so a file that lost its tail at a line break is still
      // recognised as incomplete.
      ended = true;
    } else {
      throw std::invalid_argument("bad line " + line);
    }
  }
  if (!ended || r.task.empty()) throw std::invalid_argument("record cut short");
  return r;
}

std::string cpu_model() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const std::size_t colon = line.find(':');
    // Skips the colon and the space after it: with the colon at 11, the text starts at 13. The
    // length test matters because substr throws when it starts beyond the end.
    if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
  }
  return "unknown";
}

std::string commit_of(const std::filesystem::path& dir) {
  std::string quoted = "'";
  for (char c : dir.string()) {
    if (c == '\'') {
      // Inside single quotes the shell treats only the quote itself as special, so it is closed,
      // escaped and reopened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += "'";
  FILE* git = popen(("git -C " + quoted + " rev-parse --short HEAD 2>/dev/null").c_str(), "r");
  if (git == nullptr) return "unknown";
  std::string out;
  char buffer[128];
  while (std::fgets(buffer, sizeof buffer, git) != nullptr) out += buffer;
  const int status = pclose(git);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // A missing git or a folder outside a repository ends in a non-zero status.
  if (status != 0 || out.empty() || out.find_first_of(" \n") != std::string::npos) return "unknown";
  return out;
}

}  // namespace

provenance this_run(const std::filesystem::path& tasks, int jobs, const std::vector<std::string>& args) {
  provenance p;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char made[40];
  std::strftime(made, sizeof made, "%Y-%m-%d %H:%M:%S UTC", &utc);
  p.made = made;
  p.commit = commit_of(tasks);
  p.cpu = cpu_model();
  p.jobs = jobs;
  for (const std::string& a : args) {
    if (!p.options.empty()) p.options += ' ';
    p.options += a;
  }
  return p;
}

void write_record(const std::filesystem::path& path, const task_record& r) {
  std::ofstream out(path);
  out << header << "\n"
      << "task\t" << field(r.task) << "\t" << field(r.made) << "\t" << field(r.commit) << "\n"
      << "failures\t" << r.failures << "\n";
  for (const program_row& p : r.rows) {
    // The seventeen values after the name are f[1] to f[17] in parse_record, in this order.
    out << "program\t" << field(p.program) << "\t" << number(p.time_limit) << "\t" << p.memory_limit_mib << "\t"
        << p.ok << "\t" << p.passed << "\t" << p.run << "\t" << p.skipped << "\t" << p.unexpected << "\t"
        << counts(p.verdicts) << "\t" << counts(p.expected_failures) << "\t" << field(p.first_failed_test) << "\t"
        << number(p.worst_cpu) << "\t" << number(p.worst_wall) << "\t" << field(p.worst_test) << "\t"
        << p.worst_peak_kib << "\t" << p.min_queries << "\t" << p.max_queries << "\n";
  }
  out << "end\n";
  // A failed open or write leaves the stream in a failed state that later writes do not clear, so
  // this one test covers them all.
  if (!out.flush()) throw std::runtime_error("cannot write the report " + path.string());
}

std::vector<task_record> read_records(const std::filesystem::path& dir) {
  std::vector<task_record> records;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".data") continue;
    std::ifstream in(entry.path());
    // std::logic_error is the base of both std::invalid_argument and std::out_of_range, the two
    // that parse_record throws on bad text.
    try {
      records.push_back(parse_record(in));
    } catch (const std::logic_error&) {
      // Not a record of this runner's: the overview goes on without it.
    }
  }
  // A directory is listed in no specified order, so sorting keeps the result steady between runs.
  std::sort(records.begin(), records.end(),
            [](const task_record& a, const task_record& b) { return a.task < b.task; });
  return records;
}

}  // namespace runner
