// The command lines of the setter's tools: the runner, interact, and the
// tasks' checkers and judges (region_check, circle_judge), read word by word,
// in order, by one option_reader.
//
// An option either takes a value or is a flag. An option with a value is
// written as two words, `--name value`, or as one, `--name=value`; the value
// may be empty, and as a second word it is taken whatever it is (`--tasks
// --bin` names the folder "--bin"). A flag is its name alone: `--name=x` is
// not the flag. A word that no option of the program takes is the program's
// own, a positional word or an unknown option ("unknown option WORD"), by
// the program's rule: the runner's positional words never begin with '-',
// while a judge's paths may. The one error of the syntax itself is an option
// with a value that is the last word: usage_error("NAME needs a value"),
// which each program reports as its other usage errors.
//
// Header-only, for the judge packages' programs. O(length) per word.
// Tested by tests/options_test.cpp, and through each tool's own tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace protocol {

// A command line that the program cannot read; what() is its one line.
struct usage_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class option_reader {
 public:
  // Reads argv[first], ..., argv[argc - 1].
  option_reader(int argc, char* const* argv, int first = 1)
      : argc_(argc), argv_(argv), next_(first) {}

  // Moves to the next word; false when no word is left.
  bool next() {
    if (next_ >= argc_) return false;
    word_ = argv_[next_++];
    return true;
  }

  // The word moved to last.
  const std::string& word() const { return word_; }

  // Whether the word is the flag `name`.
  bool flag(std::string_view name) const { return word_ == name; }

  // Whether the word is the option `name`, whose value `out` then gets (the
  // option's second word, when it has one, is read with it). Throws
  // usage_error when `name` is the last word.
  bool value(std::string_view name, std::string& out) {
    if (word_.size() > name.size() && word_.compare(0, name.size(), name) == 0 &&
        word_[name.size()] == '=') {
      out = word_.substr(name.size() + 1);
      return true;
    }
    if (word_ != name) return false;
    if (next_ >= argc_) throw usage_error(std::string(name) + " needs a value");
    out = argv_[next_++];
    return true;
  }

 private:
  int argc_;
  char* const* argv_;
  int next_;
  std::string word_;
};

}  // namespace protocol
