// Differential target of common/token_io.h: runs its readers and the
// streams' formatted extraction side by side on the same arbitrary bytes.
// The first byte picks the reads (two bits each, four reads: int, long
// long, std::string, or a string of width 3), the rest is the text. Each
// read is done both ways on two flavours:
//   read(in, x)    against in >> x, each on its own std::istringstream;
//   read_stdin(x)  on a C stream put in stdin's place, with std::cin's
//                  state, against an std::istream over the C library's
//                  synchronised buffer (the one std::cin uses) on another
//                  C stream of the same text.
// A finding: a different result, value, stream state or string after any
// read, or different bytes left unread at the end (besides crashes and
// sanitizer reports).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <ext/stdio_sync_filebuf.h>

#include "../common/token_io.h"

namespace {

[[noreturn]] void differ(const char* what, int op, const std::string& ours, const std::string& theirs) {
  std::fprintf(stderr, "finding: token_io: %s after read %d: ours '%s', the stream's '%s'\n", what,
               op, ours.c_str(), theirs.c_str());
  std::abort();
}

// One read of kind `kind` on `in` through `reader`, as text: the result,
// the value and the state bits.
template <class Reader>
std::string one_read(int kind, std::istream& in, Reader reader) {
  std::string result;
  if (kind < 2) {
    long long value = -7;  // a sentry failure leaves it
    bool ok;
    if (kind == 0) {
      int x = -7;
      ok = reader(x);
      value = x;
    } else {
      ok = reader(value);
    }
    result = std::to_string(value);
    result += ok ? " ok" : " failed";
  } else {
    std::string s = "untouched";
    if (kind == 3) in.width(3);
    const bool ok = reader(s);
    result = s + (ok ? " ok" : " failed") + " width " + std::to_string(in.width());
  }
  return result + " state " + std::to_string(static_cast<int>(in.rdstate()));
}

std::string rest_of(std::FILE* f) {
  std::string rest;
  for (int c; (c = std::fgetc(f)) != EOF;) rest += static_cast<char>(c);
  return rest;
}

std::FILE* c_input(const std::string& text) {
  if (text.empty()) return std::fopen("/dev/null", "r");
  return fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int ops = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The streambuf flavour.
  {
    std::istringstream ours(text), theirs(text);
    for (int op = 0; op < 4; ++op) {
      const int kind = (ops >> (2 * op)) & 3;
      const std::string a = one_read(kind, ours, [&](auto& x) { return token_io::read(ours, x); });
      const std::string b =
          one_read(kind, theirs, [&](auto& x) { return static_cast<bool>(theirs >> x); });
      if (a != b) differ("streambuf", op, a, b);
    }
    ours.clear();
    theirs.clear();
    const std::string a(std::istreambuf_iterator<char>(ours.rdbuf()), {});
    const std::string b(std::istreambuf_iterator<char>(theirs.rdbuf()), {});
    if (a != b) differ("streambuf, bytes left", 4, a, b);
  }

  // The C stream flavour.
  {
    std::FILE* ours = c_input(text);
    std::FILE* theirs = c_input(text);
    if (ours == nullptr || theirs == nullptr) std::abort();
    __gnu_cxx::stdio_sync_filebuf<char> sync(theirs);
    std::istream reference(&sync);
    std::FILE* const real_stdin = stdin;
    stdin = ours;
    std::cin.clear();
    std::cin.width(0);
    for (int op = 0; op < 4; ++op) {
      const int kind = (ops >> (2 * op)) & 3;
      const std::string a =
          one_read(kind, std::cin, [](auto& x) { return token_io::read_stdin(x); });
      const std::string b =
          one_read(kind, reference, [&](auto& x) { return static_cast<bool>(reference >> x); });
      if (a != b) {
        stdin = real_stdin;
        differ("C stream", op, a, b);
      }
    }
    stdin = real_stdin;
    std::cin.clear();
    const std::string a = rest_of(ours), b = rest_of(theirs);
    std::fclose(ours);
    std::fclose(theirs);
    if (a != b) differ("C stream, bytes left", 4, a, b);
  }
  return 0;
}
