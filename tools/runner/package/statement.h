// A judge package's statement: the task's statement.tex as it stands, and
// the same text rendered to PDF and HTML with the samples set out after it,
// as judges set them, since the .tex holds no samples (a judge adds them
// from data/sample itself):
//
//   problem.en.tex   the statement, its bounds filled in (with_bounds)
//   problem.pdf      pdflatex through our class (tools/runner/package/statement/problem.cls):
//                    a batch sample as "Sample Input N" beside (or, when its
//                    lines are too long for half the page, above) "Sample
//                    Output N", verbatim; a dialogue as "Sample Interaction N",
//                    the program's lines on the left and the judge's on the
//                    right, in order
//   problem.html     a standalone page (tex_html.h turns the TeX into HTML),
//                    with our own stylesheet and the samples likewise, in <pre>
//
// The bytes depend only on the statement and the samples: the PDF has no
// dates, no trailer ID and no file names in it. pdflatex runs as a child
// process under limits (60 s of CPU, 300 s of real time) in a scratch folder.
// Cost: one pdflatex run, about a second; the rest linear in the text.
// Tested by tests/statement_test.cpp, and through the packages by
// tests/package_test.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "quantity.h"

namespace runner {

// A batch sample: the texts of its .in and .ans files.
struct sample {
  std::string input, answer;
};

// One line of a sample dialogue, without its line break.
struct exchange {
  bool from_program;  // written by the contestant's program; otherwise the judge's reply
  std::string line;
};
using dialogue = std::vector<exchange>;

// A dialogue in the judges' .interaction form: every line starts with '>'
// (the program writes the rest of the line) or '<' (the judge does), and
// the text ends with a line break. Throws std::runtime_error "WHERE:LINE:
// ..." for anything else, or for no line at all.
dialogue read_interaction(const std::string& text, const std::string& where);

// `tex` with each bound it names filled in from the task's bounds, so that
// a statement states the numbers its validator enforces: @Q.lo@ and @Q.hi@
// for the bounds of quantity Q (quantity.h), @Q.above@ for one unit above
// Q's upper bound (a bound stated as strict), each as TeX math text:
// "10^6", "10\,000", "-2^{31}", "2^{31} - 1", "0.5". Throws
// std::runtime_error "WHERE: ..." for a quantity the task does not bound
// or a malformed placeholder. Linear in the text.
std::string with_bounds(const std::string& tex, const std::vector<formats::quantity>& bounds,
                        const std::string& where);

// The name that the statement's \problemname gives. Throws
// std::runtime_error when the file cannot be read or the statement is not
// in the subset that tex_html.h knows.
std::string statement_name(const std::filesystem::path& statement_tex);

// Writes problem.en.tex, problem.pdf and problem.html into out_dir (made if
// missing), the samples numbered from 1 in the order given, then the
// dialogues, also from 1. Throws std::runtime_error naming the statement
// for a statement outside the subset that tex_html.h knows (before any
// pdflatex run), and naming it with the end of pdflatex's log when pdflatex
// fails, cannot be started or runs past its limits. The bounds the
// statement names come from `bounds` (with_bounds).
void write_statement(const std::filesystem::path& statement_tex, const std::vector<sample>& samples,
                     const std::vector<dialogue>& dialogues, const std::filesystem::path& out_dir,
                     const std::vector<formats::quantity>& bounds = {});

}  // namespace runner
