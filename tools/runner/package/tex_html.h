// The statements' TeX, turned into HTML: the small subset that the tasks'
// statement.tex files are written in, and nothing else, so that a statement
// using more fails loudly instead of losing text on the judges' HTML page.
//
//   \problemname{...}             once; the page's heading and title
//   \section*{...}                a heading
//   \emph{...}, \texttt{...}, {...}
//   itemize, enumerate, \item     lists, nested or not
//   verbatim                      a <pre> block
//   $...$, \[...\]                math: letters in italics, ^ and _ as raised
//                                 and lowered text (one token or a {group}),
//                                 \le \ge \ne \dots \ldots \cdot \times \sqrt{...}
//                                 \{ \} \, and the signs + - = < > ( ) [ ] | , . ; !
//   a blank line                  a new paragraph
//   % ...                         a comment, up to and with the line break
//   -- --- `` '' ` ' ~ \, \  \% \$ \& \# \_ \{ \}   as TeX sets them
//
// Anything else (another command or environment, ^ or _ outside math, a
// lone & or #, an unclosed group) is a std::runtime_error "WHERE:LINE: ..."
// naming the construct. Linear in the length of the text. Tested by
// tests/statement_test.cpp.
#pragma once

#include <string>

namespace runner {

struct html_statement {
  std::string title;  // \problemname's text, without markup
  std::string body;   // HTML elements, the heading first; ends with a line break
};

// `where` names the text in messages (its file).
html_statement tex_to_html(const std::string& tex, const std::string& where);

// The text with &, < and > (and " for attributes) as HTML character references.
std::string html_escape(const std::string& text);

}  // namespace runner
