// The check shared by the five format targets: for any text, parse either
// accepts it or throws format_error (anything else escaping is a finding, as
// libFuzzer reports an uncaught exception); an accepted test survives
// write-then-parse unchanged, and every variant shrink offers differs from
// the test and is itself valid: parse(write(s)) == s.
#pragma once

#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "format_error.h"

namespace fuzz {

template <class Test, class Parse, class Write, class Shrink>
void check_format(const char* format, std::string_view text, Parse parse, Write write, Shrink shrink) {
  Test t;
  try {
    t = parse(std::string(text));
  } catch (const formats::format_error&) {
    return;
  }
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "finding: %s: %s\n", format, what);
    std::abort();
  };
  auto round_trips = [&](const Test& x) {
    try {
      return parse(write(x)) == x;
    } catch (const formats::format_error& e) {
      std::fprintf(stderr, "finding: %s: the written text is rejected: %s\n", format, e.what());
      std::abort();
    }
  };
  if (!round_trips(t)) fail("parse(write(t)) differs from t");
  for (const Test& s : shrink(t)) {
    if (s == t) fail("shrink offers the test itself");
    if (!round_trips(s)) fail("a shrunk variant does not survive write-then-parse");
  }
}

}  // namespace fuzz
