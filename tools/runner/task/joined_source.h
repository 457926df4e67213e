// One program's sources joined into one self-contained file: what a
// contestant submits and what every judge builds with its own one-file
// command, whatever it does with the other files of a folder.
//
// The program's own sources (bin/sources/<program>.txt, written by
// record_sources in CMakeLists.txt) come first, in order; every quoted
// include is replaced by the included file's own joined text the first time
// it is met and dropped after that, and `#pragma once` goes. An include is
// looked up beside the including file, then in the program's include
// folders. Then come the units that the program links: for each header
// taken in, x.h, its sibling x.cpp, joined the same way, in the order the
// headers were first met. Each file's text starts with a line naming it.
// Angle-bracket includes stay where they are.
//
// Joining puts every unit in one translation unit, so names that the units
// keep to themselves (anonymous namespaces, `static`) must differ between
// them; the compile of the joined file is what finds a clash
// (tests/package_test.cpp builds every package's files).
//
// Linear in the size of the sources. Tested by tests/joined_source_test.cpp
// and tests/package_test.cpp, which compiles every package's joined files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

struct joined_source {
  std::string text;
  std::vector<std::filesystem::path> files;  // every file joined, in order
};

// Throws std::runtime_error when bin/sources/<program>.txt cannot be read or
// names no source, or an include is in none of its folders.
joined_source join_sources(const std::filesystem::path& bin, const std::string& program);

}  // namespace runner
