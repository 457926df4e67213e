// A task's invalid inputs; see invalid_inputs.h.
#include "verify/invalid_inputs.h"

#include <algorithm>
#include <stdexcept>

#include "process.h"
#include "task/counted.h"
#include "task/test_formats.h"

namespace runner {

namespace {

// Every NAME.in in `dir`, appended to `inputs`.
void read_folder(const std::filesystem::path& dir, std::vector<invalid_input>& inputs) {
  // The iterator gives no fixed order and does not enter subfolders, so callers sort what this
  // appends. It throws when the folder does not exist.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".in") {
      inputs.push_back({entry.path().filename().string(), entry.path().string(), proc::slurp(entry.path())});
    }
  }
}

void sort_by_name(std::vector<invalid_input>& inputs) {
  std::sort(inputs.begin(), inputs.end(),
            [](const invalid_input& a, const invalid_input& b) { return a.name < b.name; });
}

std::string ending(const proc::limited_run& r) {
  // The wall-clock kill is tested first because a process killed for time may also show a signal,
  // and the time limit is the more useful reason.
  if (r.wall_killed) return "was killed after " + std::to_string(r.wall_seconds) + " s";
  if (r.end.signal != 0) return "was killed by signal " + std::to_string(r.end.signal);
  return "exited " + std::to_string(r.end.exit_code);
}

}  // namespace

std::filesystem::path format_invalid_dir(const std::string& format) { return format_dir(format) / "invalid"; }

std::vector<invalid_input> format_invalid_inputs(const std::string& format) {
  const std::filesystem::path dir = format_invalid_dir(format);
  if (!std::filesystem::is_directory(dir)) {
    throw std::runtime_error(dir.string() +
                             ": no such folder; it holds the invalid inputs of every test of the format " + format);
  }
  std::vector<invalid_input> inputs;
  for (formats::rule_input& in : invalid_by_rule(format)) {
    // The name is copied into both the name and the description; only the text, not needed again,
    // is moved.
    inputs.push_back({in.name, in.name + " (made by rule for the format " + format + ")", std::move(in.text)});
  }
  read_folder(dir, inputs);
  sort_by_name(inputs);
  // Sorting has put equal names side by side, so comparing neighbours finds every clash. One
  // folder cannot hold two files of the same name, so a clash involves at least one input made by
  // rule.
  for (std::size_t k = 1; k < inputs.size(); ++k) {
    if (inputs[k].name == inputs[k - 1].name) {
      throw std::runtime_error((dir / inputs[k].name).string() +
                               ": the format makes an invalid input of that name by rule");
    }
  }
  return inputs;
}

std::vector<invalid_input> invalid_inputs(const task_manifest& task) {
  const std::filesystem::path dir = task.path.parent_path() / "invalid";
  if (task.format == own_format) {
    std::vector<invalid_input> own;
    // A missing folder and one without .in files end alike, in the error below.
    if (std::filesystem::is_directory(dir)) read_folder(dir, own);
    if (own.empty()) {
      throw std::runtime_error(dir.string() + ": no invalid inputs (NAME.in); a task of its own format " +
                               "needs at least one, which its validator must reject");
    }
    sort_by_name(own);
    return own;
  }
  std::vector<invalid_input> inputs = format_invalid_inputs(task.format);
  // The task's own folder is optional here, because the format already supplies invalid inputs.
  if (!std::filesystem::is_directory(dir)) return inputs;
  std::vector<invalid_input> own;
  read_folder(dir, own);
  sort_by_name(own);  // the first clash named is the same on every machine
  for (const invalid_input& in : own) {
    // Names must be unique across both sources: check_invalid_inputs uses the name as its file
    // name in the work folder, and the failure messages should point at one input.
    const auto same = std::find_if(inputs.begin(), inputs.end(),
                                   [&](const invalid_input& f) { return f.name == in.name; });
    if (same != inputs.end()) {
      throw std::runtime_error(in.where + ": the format " + task.format +
                               " has an invalid input of that name, " + same->where);
    }
  }
  inputs.insert(inputs.end(), own.begin(), own.end());
  // The own inputs were appended at the end, so the joined list is sorted again to keep one order
  // by name.
  sort_by_name(inputs);
  return inputs;
}

invalid_check check_invalid_inputs(const task_manifest& task, const std::filesystem::path& validator,
                                   const std::filesystem::path& work) {
  std::filesystem::create_directories(work);
  invalid_check c;
  const proc::command cmd{validator.string(), {}};
  // The whole list is built before the first run, so a name clash or a missing folder throws
  // before the validator is started.
  for (const invalid_input& in : invalid_inputs(task)) {
    ++c.count;
    const std::filesystem::path file = work / in.name;
    proc::write_file(file, in.text);
    // The validator gets no arguments and reads the input on standard input; its standard output
    // is dropped.
    const proc::limited_run r = proc::run_limited(cmd, file, "/dev/null", 60, 120);
    std::filesystem::remove(file);
    // Only a normal exit with 43 counts as a rejection. A crash, a timeout or any other status is
    // a failure, even though the validator did not accept the input.
    if (!r.wall_killed && r.end.signal == 0 && r.end.exit_code == 43) continue;
    std::string err = r.end.err.substr(0, r.end.err.find('\n'));
    // Exit status 42 reads "was accepted by NAME, which exited 42"; a crash on signal 11 reads
    // "was not rejected (exit status 43) by NAME, which was killed by signal 11". The first line
    // of standard error follows when there is one.
    c.failures.push_back(task.name + ": the invalid input " + in.where +
                         (r.end.exit_code == 42 && r.end.signal == 0 && !r.wall_killed
                              ? " was accepted by "
                              : " was not rejected (exit status 43) by ") +
                         validator.filename().string() + ", which " + ending(r) +
                         (err.empty() ? "" : ": " + err));
  }
  return c;
}

std::string invalid_line(const task_manifest& task, const invalid_check& c) {
  // The failures hold one entry per input that was not properly rejected, so their number can be
  // set against the count of inputs tried.
  if (c.failures.empty()) {
    return task.name + ": " + counted(c.count, "invalid input") + ", each rejected by its validator";
  }
  return task.name + ": " + std::to_string(c.failures.size()) + " of " + counted(c.count, "invalid input") +
         " NOT rejected by its validator";
}

}  // namespace runner
