// Whole files and temporary folders; see files.h.
#include "files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <stdexcept>

namespace proc {

std::string find_on_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::string path;
  if (const char* env = std::getenv("PATH")) {
    path = env;
  } else if (const std::size_t size = confstr(_CS_PATH, nullptr, 0); size > 0) {
    path.resize(size);
    confstr(_CS_PATH, path.data(), size);
    path.pop_back();  // the terminating '\0' that `size` counts
  }
  for (std::size_t from = 0;;) {
    const std::size_t colon = path.find(':', from);
    const std::string dir = path.substr(from, colon == std::string::npos ? colon : colon - from);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(candidate, ignored) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string::npos) return "";
    from = colon + 1;
  }
}

std::string slurp(const std::filesystem::path& path) {
  // One read into a string of the file's size: a stream buffer would read
  // tests of megabytes 8 KiB at a time and copy them twice as it grows.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "";
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  // Files whose size says nothing (/proc, pipes) are read to their end.
  for (char block[1 << 16]; in.read(block, sizeof block) || in.gcount() > 0;) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
  }
  return text;
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

temp_dir::temp_dir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  }
  path = pattern;
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace proc
