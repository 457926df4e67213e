// The verdicts of one run of a program on one test.
//   OK  the answer is right           TL  over the CPU limit, or killed by the wall clock
//   WA  the answer is wrong           ML  over the memory limit
//   PE  a protocol or format fault    OLE over the output limit
//                                     RE  a non-zero exit status or a signal
//   FAIL  the check itself failed (a bad checker, judge or reference answer):
//         never expected, always fails the run
//   skip  not run: the manifest says the test is out of this program's reach
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

enum class verdict { OK, WA, PE, TL, ML, OLE, RE, FAIL, skip };

inline const char* verdict_name(verdict v) {
  switch (v) {
    case verdict::OK: return "OK";
    case verdict::WA: return "WA";
    case verdict::PE: return "PE";
    case verdict::TL: return "TL";
    case verdict::ML: return "ML";
    case verdict::OLE: return "OLE";
    case verdict::RE: return "RE";
    case verdict::FAIL: return "FAIL";
    case verdict::skip: return "skip";
  }
  return "";
}

// Every verdict, in the enum's order.
constexpr verdict every_verdict[] = {verdict::OK, verdict::WA, verdict::PE, verdict::TL, verdict::ML,
                                     verdict::OLE, verdict::RE, verdict::FAIL, verdict::skip};

// The verdict that verdict_name gives as `word`.
inline std::optional<verdict> parse_verdict(const std::string& word) {
  for (verdict v : every_verdict) {
    if (word == verdict_name(v)) return v;
  }
  return std::nullopt;
}

// The verdicts a manifest may expect (FAIL is not one of them).
inline std::optional<verdict> parse_expected_verdict(const std::string& word) {
  const std::optional<verdict> v = parse_verdict(word);
  return v == verdict::FAIL ? std::nullopt : v;
}

// The names of the verdicts that `accepted` takes, in verdict order, as a
// message lists them.
inline std::vector<std::string> verdict_names(bool (*accepted)(verdict)) {
  std::vector<std::string> names;
  for (verdict v : every_verdict) {
    if (accepted(v)) names.push_back(verdict_name(v));
  }
  return names;
}

}  // namespace runner
