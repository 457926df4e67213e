// The runner's content cache; see cache.h.
#include "verify/cache.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include "process.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Two lanes: FNV-1a over the bytes, and a multiply-rotate mix over them;
// what one lane lets collide the other tells apart.
struct hasher {
  // Both lanes carry on from one add to the next, so a file fed in blocks hashes the same as its
  // bytes in one piece.
  std::uint64_t fnv = 14695981039346656037ull, mix = 0x9e3779b97f4a7c15ull;
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      fnv = (fnv ^ c) * 1099511628211ull;
      mix = ((mix ^ c) * 0xff51afd7ed558ccdull);
      // Rotates left by 29 (29 + 35 = 64). Multiplication carries only upwards, so this brings the
      // high bits down to where they affect the next steps.
      mix = (mix << 29) | (mix >> 35);
    }
  }
  std::string hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint64_t lane : {fnv, mix}) {
      // Shifts 60 down to 0 in steps of 4 give 16 digits a lane, highest first, leading zeros
      // kept, so the text has a fixed 32 digits.
      for (int shift = 60; shift >= 0; shift -= 4) out.push_back(digits[(lane >> shift) & 15]);
    }
    return out;
  }
};

std::mutex binaries_lock;
// Hashes by path as spelled, guarded by binaries_lock. An entry is not refreshed, so a file
// changed after its first hashing keeps the old hash in this process.
std::map<fs::path, std::string> binaries;

}  // namespace

std::string content_hash(std::string_view text) {
  hasher h;
  h.add(text);
  return h.hex();
}

std::string file_hash(const fs::path& path) {
  {
    std::lock_guard<std::mutex> lock(binaries_lock);
    if (auto it = binaries.find(path); it != binaries.end()) return it->second;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  hasher h;
  std::string block(1 << 16, '\0');
  // The last, short block makes read fail but leaves gcount above 0: 100000 bytes come as 65536,
  // then 34464, then the loop ends.
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    h.add(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
  }
  // The lock is not held while reading, so two threads may both hash a new path; they then store
  // the same value for the same bytes.
  std::lock_guard<std::mutex> lock(binaries_lock);
  return binaries[path] = h.hex();
}

std::string cache_key(const std::vector<std::string>& parts) {
  std::string all;
  // Each part adds exactly 32 digits, so {"ab", "c"} and {"a", "bc"} give different texts. The
  // order of the parts counts.
  for (const std::string& p : parts) all += content_hash(p);
  return content_hash(all);
}

std::optional<std::string> cache_get(const fs::path& dir, const std::string& kind,
                                     const std::string& key) {
  if (dir.empty() || key.empty()) return std::nullopt;
  const fs::path file = dir / kind / key;
  if (!std::ifstream(file, std::ios::binary)) return std::nullopt;
  return proc::slurp(file);
}

void cache_put(const fs::path& dir, const std::string& kind, const std::string& key,
               const std::string& text) {
  if (dir.empty() || key.empty()) return;
  static std::atomic<long> made{0};
  std::error_code ignored;
  fs::create_directories(dir / kind, ignored);
  const fs::path final_name = dir / kind / key;
  // The process id separates runs and the counter separates threads of one run. Staying in the
  // same folder keeps the rename within one file system, where it replaces the entry in one step.
  const fs::path private_name =
      dir / kind / (key + ".part." + std::to_string(getpid()) + "." + std::to_string(++made));
  try {
    proc::write_file(private_name, text);
    fs::rename(private_name, final_name);
  } catch (const std::exception&) {
    fs::remove(private_name, ignored);
  }
}

}  // namespace runner
