// Reading and writing whitespace-separated decimal tokens straight on the
// buffer of the stream a program already uses, with exactly what formatted
// stream input and output do on it, minus their per-character virtual calls.
//
//   read_stdin(x)     std::cin >> x with the default set-up: std::cin is
//                     synchronised with C's stdin (one stream, one buffer)
//                     and tied to std::cout, which is synchronised with
//                     stdout. Reads stdin's buffer; before each token it
//                     flushes what is pending on stdout, as the tie does.
//   read(in, x)       in >> x over in.rdbuf() (the untied, unsynchronised
//                     programs pass std::cin).
//   write_stdout(x)   std::cout << x with the default set-up: stdout's buffer.
//
// x is int, long long or std::string. The stream's state stays in the
// std::istream / std::ostream, so a failed read leaves the same bits, and
// later reads fail the same way. What matches libstdc++'s extraction, byte
// for byte: leading whitespace of the C locale (space, \t \n \v \f \r)
// skipped; an optional + or -; a decimal digit run, all of it consumed; on
// no digit the value 0 and failbit; on overflow the type's max or min and
// failbit (int: also the 64-bit value beyond int's range); eofbit when the
// end is seen, which happens once per extraction; the first character after
// the token left in the buffer. So every program makes the same read and
// write calls as through the streams.
//
// Time O(token) per call, no memory of its own. Tested by
// fuzz/token_io.cpp (differential against the streams on arbitrary bytes),
// tests/token_io_test.cpp (cases, and the system calls of every program
// against its plain form under strace) and all the programs' tests.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <type_traits>

#include <stdio_ext.h>

namespace token_io {
namespace detail {

inline bool is_space(int c) { return c == ' ' || static_cast<unsigned>(c - '\t') < 5; }

// A C stream's buffer: getc_unlocked is its inline fast path.
struct file_source {
  std::FILE* file;
  int get() { return getc_unlocked(file); }
  void unget(int c) { std::ungetc(c, file); }
};

// A streambuf: sbumpc is its inline fast path; the character given back
// is the one just taken, so sungetc only steps back.
struct buf_source {
  std::streambuf* buf;
  int get() { return buf->sbumpc(); }
  void unget(int) { buf->sungetc(); }
};

// The sentry's work after the tie: false (with the stream's bits set as the
// sentry sets them) when the stream was not good or holds only whitespace;
// otherwise c is the first character of the token, already taken.
template <class Source>
bool start_token(std::istream& in, Source& src, int& c) {
  if (!in.good()) {
    in.setstate(std::ios_base::failbit);
    return false;
  }
  c = src.get();
  while (c != EOF && is_space(c)) c = src.get();
  if (c == EOF) {
    in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
    return false;
  }
  return true;
}

// num_get's decimal extraction of a T from the token starting at c.
template <class T, class Source>
T parse_integer(Source& src, int c, std::ios_base::iostate& err) {
  using unsigned_t = typename std::make_unsigned<T>::type;
  const bool negative = c == '-';
  if (negative || c == '+') c = src.get();
  bool digits = false;
  const unsigned_t max = negative ? static_cast<unsigned_t>(std::numeric_limits<T>::max()) + 1
                                  : static_cast<unsigned_t>(std::numeric_limits<T>::max());
  const unsigned_t step_max = max / 10;
  unsigned_t value = 0;
  bool overflow = false;
  for (unsigned d; (d = static_cast<unsigned>(c - '0')) < 10; c = src.get()) {
    digits = true;
    if (value > step_max) {
      overflow = true;
    } else {
      value *= 10;
      overflow |= value > max - d;
      value += d;
    }
  }
  if (c == EOF) {
    err |= std::ios_base::eofbit;
  } else {
    src.unget(c);
  }
  if (!digits) {
    err |= std::ios_base::failbit;
    return 0;
  }
  if (overflow) {
    err |= std::ios_base::failbit;
    return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  }
  // -(value - 1) - 1 stays in range for the minimum.
  return negative ? static_cast<T>(-static_cast<T>(value - 1) - 1) : static_cast<T>(value);
}

template <class Source>
bool extract(std::istream& in, Source src, long long& x) {
  int c;
  if (!start_token(in, src, c)) return false;
  std::ios_base::iostate err = std::ios_base::goodbit;
  x = parse_integer<long long>(src, c, err);
  if (err) in.setstate(err);
  return !in.fail();
}

// As the stream does it: a long, then clamped to int's range.
template <class Source>
bool extract(std::istream& in, Source src, int& x) {
  int c;
  if (!start_token(in, src, c)) return false;
  std::ios_base::iostate err = std::ios_base::goodbit;
  const long wide = parse_integer<long>(src, c, err);
  if (wide < INT_MIN) {
    err |= std::ios_base::failbit;
    x = INT_MIN;
  } else if (wide > INT_MAX) {
    err |= std::ios_base::failbit;
    x = INT_MAX;
  } else {
    x = static_cast<int>(wide);
  }
  if (err) in.setstate(err);
  return !in.fail();
}

template <class Source>
bool extract(std::istream& in, Source src, std::string& s) {
  int c;
  if (!start_token(in, src, c)) return false;
  s.clear();
  const std::streamsize width = in.width();
  const std::string::size_type limit =
      width > 0 ? static_cast<std::string::size_type>(width) : s.max_size();
  s.push_back(static_cast<char>(c));
  while (s.size() < limit) {
    c = src.get();
    if (c == EOF) {
      in.setstate(std::ios_base::eofbit);
      break;
    }
    if (is_space(c)) {
      src.unget(c);
      break;
    }
    s.push_back(static_cast<char>(c));
  }
  in.width(0);
  return true;
}

// What the synchronised std::cout's sentry lets through: nothing unless
// the stream is good.
inline bool stdout_writable() {
  if (std::cout.good()) return true;
  if (std::cout.bad()) std::cout.setstate(std::ios_base::failbit);
  return false;
}

// Writes n bytes as the synchronised std::cout does, with its state:
// badbit on a short write. Its buffer's xsputn is fwrite, which leaves
// stdout's buffer and its write calls as the inline putc of each byte does.
inline void put_stdout(const char* text, std::size_t n) {
  if (!stdout_writable()) return;
  std::FILE* const out = stdout;
  for (std::size_t i = 0; i < n; ++i) {
    if (putc_unlocked(text[i], out) == EOF) {
      std::cout.setstate(std::ios_base::badbit);
      return;
    }
  }
}

// The decimal digits of x, written backwards ending at `end`; returns the
// first character.
inline char* format_decimal(char* end, long long x) {
  unsigned long long v = x < 0 ? 0 - static_cast<unsigned long long>(x)
                               : static_cast<unsigned long long>(x);
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (x < 0) *--end = '-';
  return end;
}

}  // namespace detail

// in >> x, over in.rdbuf(); in's tie, if any, is flushed first.
template <class T>
bool read(std::istream& in, T& x) {
  if (in.good() && in.tie() != nullptr) in.tie()->flush();
  return detail::extract(in, detail::buf_source{in.rdbuf()}, x);
}

// std::cin >> x with the default set-up, over stdin's buffer. The tie's
// flush is fflush(stdout), which writes only when something is pending, so
// it is asked for only then.
template <class T>
bool read_stdin(T& x) {
  if (std::cin.good() && std::cin.tie() != nullptr && __fpending(stdout) != 0) {
    std::cin.tie()->flush();
  }
  return detail::extract(std::cin, detail::file_source{stdin}, x);
}

// std::cout << x with the default set-up, on stdout's buffer.
inline void write_stdout(long long x) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* const begin = detail::format_decimal(end, x);
  detail::put_stdout(begin, static_cast<std::size_t>(end - begin));
}
inline void write_stdout(int x) { write_stdout(static_cast<long long>(x)); }
inline void write_stdout(char c) { detail::put_stdout(&c, 1); }
inline void write_stdout(const char* text) {
  detail::put_stdout(text, std::char_traits<char>::length(text));
}

}  // namespace token_io
