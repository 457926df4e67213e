// The runner's content cache (build/cache/ by default): tests, reports and answers,
// kept by what made them, so that a run with nothing changed makes no test
// and computes no answer. Three kinds of entry, one file each:
//   tests/<key>    a generator's output; the key hashes the generator's
//                  binary and its command line
//   reports/<key>  what the task's validator reported of a test it accepted
//                  (validator_report.h); the key hashes the validator's
//                  binary and the test, so a hit stands for its run
//   answers/<key>  a check's reference answer; the key hashes what makes
//                  the answers (check.h: answer_key; the runner's own binary,
//                  which the checks and their models are linked into, or the
//                  default check's reference binary, its arguments and
//                  limits), the task's name and the test. An answer is looked
//                  for only once the test's report is had, so a test the
//                  validator refuses gets none.
// Program runs are never cached: a verdict is always measured.
//
// Keys are 128-bit hashes (two independent 64-bit lanes) in hex; entries are
// written to a private file and renamed into place, so runs in parallel, and
// a run killed half-way, never leave a partial entry. Hashing a binary is
// done once per run and path. Time: linear in the bytes hashed, read and
// written. Tested by tests/runner_test.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// The hash of `text` as 32 hex digits.
std::string content_hash(std::string_view text);

// The hash of the file at `path` (its bytes), worked out once per run and
// path. Throws std::runtime_error when the file cannot be read.
std::string file_hash(const std::filesystem::path& path);

// The key of the parts, each hashed apart so that no two lists of parts
// run together.
std::string cache_key(const std::vector<std::string>& parts);

// The entry `kind/key` in `dir`, nullopt when there is none (or `dir` or
// `key` is empty: the cache is off, or the entry has no key).
std::optional<std::string> cache_get(const std::filesystem::path& dir, const std::string& kind,
                                     const std::string& key);
// Stores the entry; nothing when `dir` or `key` is empty. A cache that cannot be
// written is no error: the run only loses its speed.
void cache_put(const std::filesystem::path& dir, const std::string& kind, const std::string& key,
               const std::string& text);

}  // namespace runner
