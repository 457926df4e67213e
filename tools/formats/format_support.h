// What the format files share: strict token reading for the validators,
// number writing for the writers, and the positions that shrink() tries.
//
// A text is tokens separated by runs of ' ', '\t', '\n' and '\r'; every
// other byte must be printable ASCII (0x21..0x7e), so that no token reads
// differently to a program whose stream input splits at other whitespace.
// An integer token is canonical decimal: "0", or an optional '-' and digits
// without a leading zero ("-0", "+1", "007" are rejected), within the signed
// 32-bit range. Items are named in messages as "<what> <index>" (no index
// when it is negative), e.g. "the colour of vertex 3"; the name is built only
// when an error is thrown, so reading costs O(1) per byte.
//
// Tested through every format in tests/formats_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format_error.h"
#include "token_reader.h"

namespace formats {

// The tokens of a format's text (tools/protocol/token_reader.h), read by the
// rules above.
class strict_reader {
 public:
  // format_error when a byte of `text` is neither printable nor a space.
  explicit strict_reader(const std::string& text);

  // The next token; format_error when the text has ended.
  std::string_view next_token(const char* what, long long index = -1);
  // The next token as a canonical decimal 32-bit integer.
  int next_int(const char* what, long long index = -1);
  // format_error unless only whitespace is left; `last` names the item read
  // last, for the message.
  void expect_end(const char* last);

 private:
  protocol::token_reader tokens_;
};

// "<what> <index>" as used in messages.
std::string item_name(const char* what, long long index);

// A token as quoted in a message: at most 20 bytes.
std::string quoted(std::string_view token);

// Throws format_error("<what> <index> = <value> is outside <lo>..<hi>")
// unless lo <= value <= hi.
void check_range(long long value, long long lo, long long hi, const char* what,
                 long long index = -1);

// "0 1 2 ... 999 0 1 ...": `count` numbers, k % 1000 for k from 0, joined by
// `separator`; the values of the invalid inputs made by rule (format.h).
std::string counted_numbers(long long count, const char* separator);

// Appends `value` in decimal to `out`.
void append_int(std::string& out, long long value);

// Where shrink() tries to drop one item of `count`: every position when
// count <= 64, else 64 positions spread evenly over 0..count-1, so that the
// candidates stay few on large tests and repeated shrinking still reaches a
// test in which no single item can go.
std::vector<int> drop_positions(int count);

}  // namespace formats
