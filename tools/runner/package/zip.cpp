// A folder as a deterministic zip archive; see zip.h.
#include "package/zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "process.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Little-endian fields, as the zip format stores them.
void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::string deflated(const std::string& data) {
  z_stream z{};
  // Raw deflate (negative window bits): zip entries carry no zlib header.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start deflating");
  }
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib cannot deflate");
  return out;
}

struct entry {
  std::string name;
  std::uint32_t crc = 0, packed = 0, size = 0, offset = 0;
};

// The fields that the local header and the central directory share, from
// "version needed" to the name's length.
void common_fields(std::string& out, const entry& e) {
  put16(out, 20);      // version needed to extract: deflate
  put16(out, 0x0800);  // flags: the name is UTF-8
  put16(out, 8);       // method: deflate
  put16(out, 0);       // time 00:00:00
  put16(out, 0x21);    // date 1980-01-01
  put32(out, e.crc);
  put32(out, e.packed);
  put32(out, e.size);
  put16(out, static_cast<unsigned>(e.name.size()));
}

}  // namespace

void write_zip(const fs::path& folder, const fs::path& archive) {
  std::vector<std::string> names;
  for (const auto& f : fs::recursive_directory_iterator(folder)) {
    if (f.is_regular_file()) names.push_back(fs::relative(f.path(), folder).generic_string());
  }
  std::sort(names.begin(), names.end());
  if (names.size() > 0xffff) throw std::runtime_error(folder.string() + ": too many files for a zip");

  std::ofstream out(archive, std::ios::binary | std::ios::trunc);
  std::vector<entry> entries;
  std::uint64_t offset = 0;
  for (const std::string& name : names) {
    const std::string data = proc::slurp(folder / name);
    entry e;
    e.name = name;
    e.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const std::string packed = deflated(data);
    e.packed = static_cast<std::uint32_t>(packed.size());
    e.size = static_cast<std::uint32_t>(data.size());
    e.offset = static_cast<std::uint32_t>(offset);
    std::string header;
    put32(header, 0x04034b50);
    common_fields(header, e);
    put16(header, 0);  // no extra field
    header += name;
    out << header << packed;
    offset += header.size() + packed.size();
    if (offset > std::numeric_limits<std::uint32_t>::max() || data.size() > 0xffffffffu) {
      throw std::runtime_error(folder.string() + ": too large for a zip without its 64-bit extension");
    }
    entries.push_back(e);
  }
  std::string directory;
  for (const entry& e : entries) {
    put32(directory, 0x02014b50);
    put16(directory, (3 << 8) | 20);  // made by: Unix, so the mode below counts
    common_fields(directory, e);
    put16(directory, 0);                // no extra field
    put16(directory, 0);                // no comment
    put16(directory, 0);                // disk 0
    put16(directory, 0);                // internal attributes
    put32(directory, 0100644u << 16);   // external: a regular file, rw-r--r--
    put32(directory, e.offset);
    directory += e.name;
  }
  std::string end;
  put32(end, 0x06054b50);
  put16(end, 0);
  put16(end, 0);
  put16(end, static_cast<unsigned>(entries.size()));
  put16(end, static_cast<unsigned>(entries.size()));
  put32(end, static_cast<std::uint32_t>(directory.size()));
  put32(end, static_cast<std::uint32_t>(offset));
  put16(end, 0);  // no comment
  out << directory << end;
  if (!out.flush()) throw std::runtime_error("cannot write " + archive.string());
}

}  // namespace runner
