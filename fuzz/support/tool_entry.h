// Included by a fuzz target right before the source of the tool it runs in
// process: every standard header the tools use is included first, so that
// the tool's own includes add nothing, then `main` becomes the entry named
// TOOL_ENTRY and `std::exit` becomes fuzz::exit_as_exception, which throws
// fuzz::tool_exit (the real std::exit is declared noexcept, so it cannot be
// wrapped at link time instead).
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool_run.h"

namespace std {
// Declared where the tools look for exit; defined in tool_run.cpp.
[[noreturn]] void exit_as_exception(int status);
}  // namespace std

#define exit exit_as_exception
#define main TOOL_ENTRY
