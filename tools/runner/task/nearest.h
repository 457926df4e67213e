// The nearest of a list of accepted names to a word that is none of them,
// for messages that say what a manifest or a command line probably meant
// ("TLE: did you mean TL?"), and the list itself as a message shows it.
//
// O(names x word length x name length). Tested by tests/runner_test.cpp
// through the manifest faults' table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The edit distance (insertions, deletions, substitutions, and swaps of two
// neighbours, each costing one) between `a` and `b`.
inline std::size_t edit_distance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

// The name of `names` nearest to `word`, when one is near enough to be a
// slip: at most a third of the longer of the two away (one edit at least),
// or `word` a prefix of it or it of `word`. The first of equals wins.
inline std::optional<std::string> nearest_name(const std::string& word, const std::vector<std::string>& names) {
  std::optional<std::string> best;
  std::size_t best_distance = 0;
  for (const std::string& name : names) {
    const std::size_t distance = edit_distance(word, name);
    const bool prefix = !word.empty() && (name.rfind(word, 0) == 0 || word.rfind(name, 0) == 0);
    if (distance > std::max<std::size_t>(1, std::max(word.size(), name.size()) / 3) && !prefix) continue;
    if (!best || distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  return best;
}

// `names` joined by ", ", as a message lists what it accepts.
inline std::string name_list(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The end of a message about `word`, which is none of `names`: "; did you
// mean X? (the NOUN are A, B, C)", or the list alone when nothing is near.
inline std::string suggestion(const std::string& word, const std::vector<std::string>& names,
                              const std::string& noun) {
  const std::optional<std::string> near = nearest_name(word, names);
  return (near ? "; did you mean " + *near + "?" : "") + " (the " + noun + " are " + name_list(names) + ")";
}

}  // namespace runner
