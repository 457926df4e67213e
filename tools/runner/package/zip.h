// A folder as a zip archive, byte for byte the same for the same files:
// entries sorted by their path inside the folder, every one stamped
// 1980-01-01 00:00 (the format's earliest time) with mode 0644, deflated by
// zlib. Judges import a problem package as such a zip, with the package's
// files at its root.
//
// Files only (folders are implied by the paths); no archive over 4 GiB or
// 65535 entries. Linear in the size of the files, holding one file at a time.
// Tested by tests/package_test.cpp, which unpacks the zips with `unzip`.
#pragma once

#include <filesystem>

namespace runner {

// Writes every regular file under `folder` to the zip `archive`. Throws
// std::runtime_error when a file cannot be read or the archive written.
void write_zip(const std::filesystem::path& folder, const std::filesystem::path& archive);

}  // namespace runner
