// The tokens of a text: the runs of bytes between whitespace (' ', '\t',
// '\n', '\r', '\v', '\f', where stream input splits in the C locale). One
// reader for every program that reads tokens from a text held whole: the
// format validators (tools/formats/format_support.h, which admit no '\v' or
// '\f' at all) and region_check, which reads outputs of 10^6 vertices and
// takes the tokens' values by its own rules.
//
// Header-only and inline, for the judge packages' programs and for speed:
// O(1) per byte, no copies. Tested through its users: tests/formats_test.cpp,
// tasks/region_split/tests/region_check_test.cpp.
#pragma once

#include <cstddef>
#include <string_view>

namespace protocol {

class token_reader {
 public:
  // The text must outlive the reader.
  explicit token_reader(std::string_view text) : text_(text) {}

  // The next token, or an empty one when only whitespace is left.
  std::string_view next() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_])) ++pos_;
    return std::string_view(text_.data() + begin, pos_ - begin);
  }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace protocol
