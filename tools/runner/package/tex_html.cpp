// The statements' TeX subset as HTML; see tex_html.h.
#include "package/tex_html.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace runner {

namespace {

// isalpha takes no negative value but EOF, and a plain char may hold one, hence the cast.
bool is_letter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }
bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

// Where a run of flowing text stops: the end of the text, or (inside a list
// item) the next \item or the list's \end.
enum class context { top, item };

// What the last piece of math was, for the spacing TeX gives a sign: a
// minus after an operand is binary (spaced), anywhere else a sign.
enum class atom { none, open, operand, op };

// Reads the text once, left to right, by methods that call each other and share the position i_:
// flow splits it into paragraphs and blocks, inline_piece reads running text and math reads
// formulas. Each leaves i_ just after what it has read. One object converts one text, since
// neither i_ nor names_ is ever reset.
class converter {
 public:
  converter(const std::string& tex, const std::string& where) : s_(tex), where_(where) {}

  html_statement run() {
    std::string body = flow(context::top);
    if (names_ != 1) fail(0, "\\problemname must be given once, not " + std::to_string(names_) + " times");
    return {title_, body};
  }

 private:
  // Turns an offset into a line number by counting the line breaks before it; the min keeps an
  // offset past the end within the text. It always throws, so callers need no return after it.
  [[noreturn]] void fail(std::size_t at, const std::string& what) const {
    const long line = 1 + std::count(s_.begin(), s_.begin() + static_cast<long>(std::min(at, s_.size())), '\n');
    throw std::runtime_error(where_ + ":" + std::to_string(line) + ": " + what);
  }

  bool at_end() const { return i_ >= s_.size(); }
  // Past the end this is '\0', so callers may compare without asking at_end() first.
  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  bool looking_at(const std::string& text) const { return s_.compare(i_, text.size(), text) == 0; }

  void skip_blanks() {
    while (!at_end() && is_blank(peek())) ++i_;
  }
  // Crosses empty lines as well, so it fits only places where a paragraph break means nothing,
  // such as before an argument's brace.
  void skip_spaces() {
    while (!at_end() && (is_blank(peek()) || peek() == '\n')) ++i_;
  }
  // A comment: up to and with its line break, and the next line's indent.
  void skip_comment() {
    while (!at_end() && peek() != '\n') ++i_;
    if (!at_end()) ++i_;
    skip_blanks();
  }

  // After a backslash: a control word (letters; the blanks after it are
  // skipped, as TeX skips them) or a control symbol (one character).
  std::string command_name() {
    const std::size_t start = i_;
    if (at_end()) fail(start, "a backslash at the end of the text");
    if (!is_letter(peek())) return std::string(1, s_[i_++]);
    while (!at_end() && is_letter(peek())) ++i_;
    std::string name = s_.substr(start, i_ - start);
    skip_blanks();
    return name;
  }

  // The {name} after \begin or \end.
  std::string environment_name(const std::string& command) {
    skip_spaces();
    const std::size_t start = i_;
    if (peek() != '{') fail(start, "\\" + command + " without {name}");
    const std::size_t close = s_.find('}', i_);
    if (close == std::string::npos) fail(start, "\\" + command + "{ never closed");
    i_ = close + 1;
    return s_.substr(start + 1, close - start - 1);
  }

  void expect_open_brace(const std::string& command) {
    skip_spaces();
    if (peek() != '{') fail(i_, "\\" + command + " takes its argument in braces");
    ++i_;
  }

  // Paragraphs, headings, lists, verbatim and display math, up to the end
  // of `ctx`.
  std::string flow(context ctx) {
    std::string out;
    bool in_par = false;
    char space = 0;  // the blank before the next piece: ' ', or '\n' to keep the source's lines
    // With no paragraph open this adds nothing and only drops the pending blank.
    auto close_par = [&] {
      if (in_par) out += "</p>\n";
      in_par = false;
      space = 0;
    };
    // The pending blank is written only between two pieces of one paragraph, so the source's
    // blanks at either edge of it are dropped.
    auto open_par = [&] {
      if (!in_par) {
        out += "<p>";
        in_par = true;
      } else if (space != 0) {
        out += space;
      }
      space = 0;
    };
    while (!at_end()) {
      const char ch = peek();
      if (ch == '\n') {
        ++i_;
        skip_blanks();
        // A second line break after nothing but blanks is an empty line, which ends the paragraph.
        // It is left for the next turn, whose pending blank open_par drops.
        if (peek() == '\n') {
          close_par();
        } else {
          space = '\n';
        }
        continue;
      }
      if (is_blank(ch)) {
        skip_blanks();
        if (space == 0) space = ' ';
        continue;
      }
      if (ch == '%') {
        skip_comment();
        // The comment took its own line break with it, so a break here means an empty line. A
        // comment in mid-paragraph leaves no blank: "ab%" with "cd" on the next line reads "abcd".
        if (peek() == '\n') close_par();
        continue;
      }
      if (ch == '\\' && (is_letter(peek(1)) || peek(1) == '[')) {
        const std::size_t start = i_;
        ++i_;
        const std::string name = command_name();
        if (name == "item" || name == "end") {
          if (ctx == context::item) {
            // Put back unread: list() reads this \item or \end itself and checks that the \end
            // matches.
            i_ = start;
            close_par();
            return out;
          }
          if (name == "item") fail(start, "\\item outside a list");
          fail(start, "\\end{" + environment_name(name) + "} without its \\begin");
        }
        if (name == "problemname" || name == "section" || name == "begin" || name == "[") {
          close_par();
          out += block(name, start, ctx);
          continue;
        }
        // The other commands belong to running text, so i_ goes back to the backslash for
        // inline_piece to read.
        i_ = start;
      }
      open_par();
      out += inline_piece(false);
    }
    if (ctx == context::item) fail(i_, "a list without its \\end");
    close_par();
    return out;
  }

  // \problemname, \section*, an environment or \[ ... \], its command read.
  std::string block(const std::string& name, std::size_t start, context ctx) {
    if (name == "problemname") {
      if (ctx != context::top) fail(start, "\\problemname inside a list");
      ++names_;
      expect_open_brace(name);
      const std::size_t close = s_.find('}', i_);
      if (close == std::string::npos) fail(start, "\\problemname{ never closed");
      // title_ is kept raw, for whoever sets it to escape; only the heading below is escaped here.
      title_ = s_.substr(i_, close - i_);
      const std::size_t markup = title_.find_first_of("\\$&#^_{}~%\n");
      if (markup != std::string::npos || title_.empty()) {
        fail(start, "\\problemname must be plain text on one line");
      }
      i_ = close + 1;
      return "<h1>" + html_escape(title_) + "</h1>\n";
    }
    if (name == "section") {
      if (peek() != '*') fail(start, "\\section without * (numbered sections)");
      ++i_;
      expect_open_brace("section*");
      return "<h2>" + group(false) + "</h2>\n";
    }
    if (name == "[") return "<div class=\"display\"><span class=\"math\">" + math("\\]") + "</span></div>\n";
    const std::string env = environment_name(name);
    if (env == "itemize" || env == "enumerate") return list(env, start);
    if (env == "verbatim") {
      // As in TeX, a line break right after \begin{verbatim} is not text.
      if (peek() == '\n') ++i_;
      // Found by a plain search, so nothing inside is read as TeX, not even a % or a brace.
      const std::size_t end = s_.find("\\end{verbatim}", i_);
      if (end == std::string::npos) fail(start, "\\begin{verbatim} without its \\end");
      const std::string text = s_.substr(i_, end - i_);
      i_ = end + std::string("\\end{verbatim}").size();
      return "<pre>" + html_escape(text) + "</pre>\n";
    }
    fail(start, "unknown environment " + env);
  }

  std::string list(const std::string& env, std::size_t start) {
    const std::string tag = env == "itemize" ? "ul" : "ol";
    std::string out = "<" + tag + ">\n";
    skip_spaces();
    // flow() comes back only at an \item or an \end, so after the first item each turn starts at
    // one of these. A list nested in an item is read whole inside that flow(), its own \end
    // included, so an \end seen here has to close this list.
    while (true) {
      if (at_end()) fail(start, "\\begin{" + env + "} without its \\end");
      const std::size_t at = i_;
      if (peek() != '\\') fail(at, "text in a list before its first \\item");
      ++i_;
      const std::string name = command_name();
      if (name == "end") {
        const std::string closing = environment_name(name);
        if (closing != env) fail(at, "\\begin{" + env + "} ended by \\end{" + closing + "}");
        return out + "</" + tag + ">\n";
      }
      if (name != "item") fail(at, "text in a list before its first \\item");
      skip_spaces();
      if (peek() == '[') fail(at, "\\item[...] (a label of its own)");
      out += "<li>" + flow(context::item) + "</li>\n";
    }
  }

  // The inside of a {group}, its brace read, up to and with its closing
  // brace. `code`: inside \texttt, where TeX's fonts have no ligatures.
  std::string group(bool code) {
    const std::size_t start = i_;
    std::string out;
    bool space = false;
    while (true) {
      if (at_end()) fail(start, "a { never closed");
      const char ch = peek();
      if (ch == '}') {
        ++i_;
        return out;
      }
      if (ch == '\n' || is_blank(ch)) {
        skip_blanks();
        if (peek() == '\n') {
          ++i_;
          skip_blanks();
          if (peek() == '\n') fail(i_, "a paragraph break inside a group");
        }
        space = true;
        continue;
      }
      if (ch == '%') {
        skip_comment();
        continue;
      }
      // Blanks and line breaks shrink to one space, written only before the next piece: "a", a
      // line break and "  b" give "a b". Those before the first piece are dropped.
      if (space && !out.empty()) out += ' ';
      space = false;
      out += inline_piece(code);
    }
  }

  // One piece of running text at i_: a character (or TeX's ligature of a
  // few), an escaped one, \emph{...}, \texttt{...}, {...} or $...$.
  std::string inline_piece(bool code) {
    // The caller must have checked that text is left, since the character is taken without a test.
    const std::size_t start = i_;
    const char ch = s_[i_++];
    switch (ch) {
      case '{': return group(code);
      case '}': fail(start, "a } that closes nothing");
      case '$': return "<span class=\"math\">" + math("$") + "</span>";
      case '~': return "&nbsp;";
      case '&': fail(start, "& outside a table");
      case '#': fail(start, "# outside a macro definition");
      case '^':
      case '_': fail(start, std::string(1, ch) + " outside math");
      case '\\': return command(start, code);
      default: break;
    }
    if (!code) {
      // i_ is past the first hyphen, so "--" here means three in all. The longer run has to be
      // tried first, or "---" would come out as an en dash and a hyphen.
      if (ch == '-' && looking_at("--")) {
        i_ += 2;
        return "&mdash;";
      }
      if (ch == '-' && looking_at("-")) {
        ++i_;
        return "&ndash;";
      }
      if (ch == '`' || ch == '\'') {
        const bool twice = peek() == ch;
        if (twice) ++i_;
        if (ch == '`') return twice ? "&ldquo;" : "&lsquo;";
        return twice ? "&rdquo;" : "&rsquo;";
      }
    }
    return html_escape(std::string(1, ch));
  }

  // A command in running text, its backslash at `start` read.
  std::string command(std::size_t start, bool code) {
    const std::string name = command_name();
    if (name == "emph" || name == "texttt") {
      expect_open_brace(name);
      // Passes `code` on, so the "--" in \texttt{\emph{--}} stays two hyphens.
      if (name == "emph") return "<em>" + group(code) + "</em>";
      return "<code>" + group(true) + "</code>";
    }
    if (name.size() == 1 && std::string("%$&#_{}").find(name[0]) != std::string::npos) {
      return html_escape(name);
    }
    if (name == ",") return "&thinsp;";
    if (name == " " || name == "\n") return " ";
    fail(start, "unknown command \\" + name);
  }

  // Math up to `stop` ("$", "\\]" or "}" for a group), which is read too.
  std::string math(const std::string& stop) {
    const std::size_t start = i_;
    std::string out;
    // Starts afresh in each group, so the minus in "{-1}" is a sign.
    atom last = atom::none;
    while (true) {
      if (at_end()) fail(start, "math never closed (" + stop + " missing)");
      // Asked before anything else, since a "}" or "$" that is not the stop is an error below.
      // Nested braces balance because each "{" starts a math() of its own.
      if (looking_at(stop)) {
        i_ += stop.size();
        return out;
      }
      const std::size_t at = i_;
      const char ch = s_[i_++];
      // Blanks in the source do not count: "a-b" and "a - b" look alike, spaced by `last` alone.
      if (is_blank(ch) || ch == '\n') continue;
      if (ch == '%') {
        skip_comment();
        continue;
      }
      if (is_letter(ch)) {
        out += "<var>" + std::string(1, ch) + "</var>";
        last = atom::operand;
      } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '!') {
        out += ch;
        last = atom::operand;
      } else if (ch == '+' || ch == '=' || ch == '<' || ch == '>') {
        out += ' ';
        out += html_escape(std::string(1, ch));
        out += ' ';
        last = atom::op;
      } else if (ch == '-') {
        // In "a-1" the minus follows an operand and gets spaces; in "-1", "(-1" and "x=-1" it does
        // not.
        out += last == atom::operand ? " &minus; " : "&minus;";
        last = atom::op;
      } else if (ch == ',' || ch == ';') {
        out += ch;
        out += ' ';
        last = atom::op;
      } else if (ch == '(' || ch == '[') {
        out += ch;
        last = atom::open;
      } else if (ch == ')' || ch == ']') {
        out += ch;
        last = atom::operand;
      } else if (ch == '|') {
        out += ch;
        // A bar looks the same on both sides: after an operand it closes, otherwise it opens. In
        // "|a|-1" the second bar closes, so the minus is spaced; in "|-1|" the minus is a sign.
        last = last == atom::operand ? atom::operand : atom::open;
      } else if (ch == '^' || ch == '_') {
        const char* tag = ch == '^' ? "sup" : "sub";
        // `last` is not touched, so the base still counts: the minus in 2^{31}-1 is binary.
        out += std::string("<") + tag + ">" + script(ch) + "</" + tag + ">";
      } else if (ch == '{') {
        out += math("}");
        last = atom::operand;
      } else if (ch == '\\') {
        out += math_command(at, last);
      } else {
        fail(at, "'" + std::string(1, ch) + "' in math");
      }
    }
  }

  // The argument of ^ or _: a {group} or one token.
  std::string script(char mark) {
    skip_spaces();
    if (at_end()) fail(i_, std::string(1, mark) + " at the end of the text");
    if (peek() == '{') {
      ++i_;
      return math("}");
    }
    const std::size_t at = i_;
    if (peek() == '\\') {
      ++i_;
      // A symbol in a script must not change what the base left for the next sign.
      atom ignored = atom::none;
      return math_command(at, ignored);
    }
    // One token only, as in TeX: "x^10" raises the 1 and leaves the 0 on the line.
    const char ch = s_[i_++];
    if (is_letter(ch)) return "<var>" + std::string(1, ch) + "</var>";
    if (std::isdigit(static_cast<unsigned char>(ch))) return std::string(1, ch);
    fail(at, "'" + std::string(1, ch) + "' after " + std::string(1, mark));
  }

  // A command in math, its backslash at `start` read.
  std::string math_command(std::size_t start, atom& last) {
    const std::string name = command_name();
    struct symbol {
      const char* name;
      // Goes out as it stands, so it must be escaped already. Relations and products carry their
      // own spaces.
      const char* html;
      atom kind;
    };
    static const symbol symbols[] = {
        {"le", " &le; ", atom::op},        {"ge", " &ge; ", atom::op},
        {"ne", " &ne; ", atom::op},        {"cdot", " &middot; ", atom::op},
        {"times", " &times; ", atom::op},  {"dots", "&hellip;", atom::operand},
        {"ldots", "&hellip;", atom::operand}, {"{", "{", atom::open},
        {"}", "}", atom::operand},         {",", "&thinsp;", atom::none},
        {" ", " ", atom::none},
    };
    for (const symbol& sym : symbols) {
      if (name == sym.name) {
        // Spaces leave `last` alone, so in "a\,-b" the minus is still binary.
        if (sym.kind != atom::none) last = sym.kind;
        return sym.html;
      }
    }
    if (name == "sqrt") {
      expect_open_brace(name);
      last = atom::operand;
      return "&radic;<span class=\"radicand\">" + math("}") + "</span>";
    }
    fail(start, "unknown command \\" + name + " in math");
  }

  // Only a reference: the text must outlive the converter, as it does in tex_to_html, which builds
  // and runs one in a single expression.
  const std::string& s_;
  std::string where_;
  std::size_t i_ = 0;
  int names_ = 0;
  std::string title_;
};

}  // namespace

std::string html_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Works on the input's characters alone, so an & it has just written is not escaped again.
    // Escaping the quote lets the result stand in a double-quoted attribute as well.
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

html_statement tex_to_html(const std::string& tex, const std::string& where) {
  return converter(tex, where).run();
}

}  // namespace runner
