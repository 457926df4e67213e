// Strict token reading for the format validators; see format_support.h.
#include "format_support.h"

#include <charconv>
#include <cstdio>

namespace formats {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up fail here whether char is signed (they compare below 0x21) or unsigned (above
// 0x7e).
bool is_printable(char c) { return c >= 0x21 && c <= 0x7e; }

}  // namespace

std::string item_name(const char* what, long long index) {
  std::string name = what;
  // Index 0 is still printed; only a negative index leaves the bare name.
  if (index >= 0) {
    name += ' ';
    name += std::to_string(index);
  }
  return name;
}

std::string quoted(std::string_view token) {
  std::string s = "'";
  // substr stops at the token's end, so a short token is quoted whole, while one of 21 bytes shows
  // its first 20 and then the dots.
  s.append(token.substr(0, 20));
  s.append(token.size() > 20 ? "...'" : "'");
  return s;
}

void check_range(long long value, long long lo, long long hi, const char* what,
                 long long index) {
  if (value < lo || value > hi) {
    throw format_error(item_name(what, index) + " = " + std::to_string(value) +
                       " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  }
}

// Every byte is checked before the first token is read, so that '\v' and
// '\f', where the token reader also splits, never reach it.
strict_reader::strict_reader(const std::string& text) : tokens_(text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_space(text[i]) && !is_printable(text[i])) {
      char byte[8];
      // Without the cast a signed char such as 0xe9 would be sign-extended and print as
      // 0xffffffe9, too long for the buffer.
      std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[i]));
      throw format_error("the byte " + std::string(byte) + " at offset " + std::to_string(i) +
                         " is neither printable nor a space");
    }
  }
}

std::string_view strict_reader::next_token(const char* what, long long index) {
  const std::string_view t = tokens_.next();
  // An empty token is how the reader reports the end of the text; expect_end relies on the same
  // signal.
  if (t.empty()) throw format_error("the text ends before " + item_name(what, index));
  return t;
}

int strict_reader::next_int(const char* what, long long index) {
  std::string_view t = next_token(what, index);
  // t[0] exists because next_token throws on an empty token. From here on i is the index of the
  // first digit.
  const std::size_t i = t[0] == '-' ? 1 : 0;
  // A lone "-" fails the first test and "007" the second. "-0" has a single digit after its sign,
  // so it passes both and needs its own test.
  bool canonical = i < t.size() && !(t[i] == '0' && t.size() > i + 1) && t != "-0";
  for (std::size_t j = i; canonical && j < t.size(); ++j) {
    if (t[j] < '0' || t[j] > '9') canonical = false;
  }
  if (!canonical) {
    throw format_error(item_name(what, index) + ": expected a decimal integer, found " +
                       quoted(t));
  }
  long long value = 0;
  // Ten digits reach at most 9999999999, which fits a long long, so the sum cannot overflow before
  // the range check.
  if (t.size() - i <= 10) {  // more digits are out of range in any case
    for (std::size_t j = i; j < t.size(); ++j) value = value * 10 + (t[j] - '0');
    if (i == 1) value = -value;
  }
  // The length is tested again because a longer token skipped the loop and left value at 0, which
  // would otherwise be accepted.
  if (t.size() - i > 10 || value < -2147483648LL || value > 2147483647LL) {
    throw format_error(item_name(what, index) + ": " + quoted(t) +
                       " is outside the 32-bit range");
  }
  return static_cast<int>(value);
}

void strict_reader::expect_end(const char* last) {
  const std::string_view t = tokens_.next();
  if (!t.empty()) throw format_error("extra token " + quoted(t) + " after " + last);
}

std::string counted_numbers(long long count, const char* separator) {
  std::string text;
  for (long long k = 0; k < count; ++k) {
    if (k > 0) text += separator;
    text += std::to_string(k % 1000);
  }
  return text;
}

void append_int(std::string& out, long long value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of room
  // and its error code is not read.
  char buffer[24];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

std::vector<int> drop_positions(int count) {
  constexpr int kMax = 64;
  std::vector<int> positions;
  if (count <= kMax) {
    for (int i = 0; i < count; ++i) positions.push_back(i);
  } else {
    for (int i = 0; i < kMax; ++i) {
      // As count exceeds 64, the positions are distinct and rising: count = 100 gives 0, 1, 3, 4
      // and so on up to 98. The last item itself is not among them.
      positions.push_back(static_cast<int>(static_cast<long long>(i) * count / kMax));
    }
  }
  return positions;
}

}  // namespace formats
