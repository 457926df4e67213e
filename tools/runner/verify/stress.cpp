// Stress testing; see stress.h.
#include "verify/stress.h"

#include <chrono>
#include <optional>

#include "task/bounds_table.h"
#include "task/counted.h"
#include "task/test_formats.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The first counted program that failed; npos when none.
std::size_t first_failure(const std::vector<run_result>& results, const std::vector<bool>& counted) {
  // The results are in the order of the task's programs, so the lowest index wins: a failure of
  // the reference, program 0, is reported ahead of others on the same test when it is counted.
  for (std::size_t p = 0; p < results.size(); ++p) {
    if (counted[p] && results[p].v != verdict::OK) return p;
  }
  return std::string::npos;
}

struct failure {
  std::string text;  // the failing input
  run_result run;    // how the failing program failed on it
};

// Shrinks `f`, the input on which program `p` fails, while a candidate keeps
// failing the same way; see stress.h.
failure shrink(const task_manifest& task, const check& c, const settings& s, std::size_t p,
               failure f, const std::string& regenerate, const fs::path& work) {
  // Numbers candidates across all rounds, so that no two share a folder name.
  long made = 0;
  // A greedy descent: the first candidate that still fails becomes the new input, and the next
  // round starts from its own smaller versions. It ends after a full round in which no candidate
  // was kept.
  for (bool smaller = true; smaller;) {
    smaller = false;
    for (const std::string& candidate : smaller_tests(task.format, f.text)) {
      const fs::path dir = work / ("shrink-" + std::to_string(++made));
      fs::create_directories(dir);
      test_case t;
      try {
        t = make_test_from_text(task, c, candidate, task.name + "/shrunk", regenerate, dir / "input", s.bin);
      } catch (const std::runtime_error&) {
        fs::remove_all(dir);
        continue;  // the validator refuses it or the check cannot answer it: not a test to keep
      }
      // The reference goes first, so a candidate it fails costs no run of the failing program.
      // With p == 0 the reference is the failing program, and asking it to pass would reject every
      // candidate.
      const bool reference_ok = p == 0 || run_one(task, c, t, 0, s).v == verdict::OK;
      const run_result r = reference_ok ? run_one(task, c, t, p, s) : run_result{};
      fs::remove_all(dir);
      // The verdict must match, not just be a failure: while shrinking a WA, a candidate that
      // gives TL is dropped, as it may show a different fault.
      if (reference_ok && r.v == f.run.v) {
        f = {candidate, r};
        smaller = true;
        // The remaining candidates were made from the text just replaced.
        break;
      }
    }
  }
  return f;
}

}  // namespace

int stress(const task_manifest& task, const check& c, const settings& s,
           const stress_options& options, std::ostream& out,
           const std::function<void(const std::string&)>& progress) {
  // Checked before the loop, whose choice of a line takes a remainder by this size.
  if (task.stress.empty()) throw std::runtime_error(task.path.string() + ": no stress line");
  proc::temp_dir work("runner-stress");
  // A failing input saved by an earlier run would read as this run's.
  const fs::path saved = options.report / ("stress-" + task.name + ".txt");
  fs::remove(saved);
  // Looked at only between tests, so a test begun in time runs to its end, and shrinking may go on
  // past it.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(options.seconds);
  long count = 0;
  std::optional<test_case> first;  // whose report's lists every other report must list
  std::vector<bool> drawn;
  while (std::chrono::steady_clock::now() < deadline) {
    ++count;
    // The stress lines take turns while the seed rises by one each time: with 3 lines and
    // first_seed 1, test 4 uses the first line again with seed 4.
    std::vector<std::string> generator = task.stress[(count - 1) % task.stress.size()];
    const long seed = options.first_seed + count - 1;
    generator.push_back(std::to_string(seed));
    const fs::path dir = work.path / ("test-" + std::to_string(count));
    fs::create_directories(dir);
    const test_case t = make_test(task, c, generator, task.name + "/stress-" + std::to_string(count),
                                  dir / "input", s);
    if (!first) first = t;
    task_lists({*first, t});
    drawn.resize(t.in_class.size());
    // Index k stands for the same class from test to test, and in first->classes when the missed
    // classes are named below.
    for (std::size_t k = 0; k < drawn.size(); ++k) drawn[k] = drawn[k] || t.in_class[k];
    std::vector<run_result> results;
    for (std::size_t p = 0; p < task.programs.size(); ++p) results.push_back(run_one(task, c, t, p, s));
    progress(task.name + ": " + counted(count, "random test"));
    // Every program has run, but failures of uncounted ones are passed over here.
    const std::size_t p = first_failure(results, options.counted);
    if (p == std::string::npos) {
      fs::remove_all(dir);
      continue;
    }
    progress("");
    const program& prog = task.programs[p];
    out << "stress " << task.name << ": " << prog.label << " gets " << verdict_name(results[p].v)
        << " on random test " << count << " (seed " << seed << "): " << results[p].detail
        << "\n  regenerate: " << t.regenerate << "\n";
    // Starts from the failure already seen, without running it again; if nothing smaller fails
    // alike, the original input comes back.
    const failure f = shrink(task, c, s, p, {proc::slurp(t.input), results[p]}, t.regenerate, work.path);
    fs::create_directories(options.report);
    proc::write_file(saved, f.text);
    out << "smallest failing input found (" << verdict_name(f.run.v) << ": " << f.run.detail
        << "), saved as " << saved.string() << ":\n";
    if (f.text.size() <= 2000) {
      out << f.text;
    } else {
      out << "(" << f.text.size() << " bytes)\n";
    }
    // The line must name the saved copy, since the test's own input lies in the temporary work
    // folder.
    test_case saved_test;
    saved_test.input = saved;
    out << "reproduce: " << reproduce_line(c, resolve(prog.command, s.bin), saved_test, s.bin) << "\n";
    return 1;
  }
  progress("");
  out << "stress " << task.name << ": " << counted(count, "random test") << " (seeds " << options.first_seed
      << " to " << options.first_seed + count - 1 << ") in " << options.seconds << " s, ";
  std::string names;
  for (std::size_t p = 0; p < task.programs.size(); ++p) {
    if (options.counted[p]) names += (names.empty() ? "" : ", ") + task.programs[p].label;
  }
  out << names << " passed; ";
  std::string missed;
  const std::vector<task_class> classes = first ? first->classes : std::vector<task_class>{};
  for (std::size_t k = 0; k < classes.size(); ++k) {
    // A class the manifest gives a reason for is not reported as missed.
    if (!drawn[k] && task.class_reasons.count(classes[k].name) == 0) {
      missed += (missed.empty() ? "" : ", ") + std::string(classes[k].name);
    }
  }
  out << (missed.empty() ? "every class drawn" : "classes not drawn: " + missed) << "\n";
  return 0;
}

}  // namespace runner
