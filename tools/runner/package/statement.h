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
// The contest's booklet, contest.pdf, is rendered from what the statements'
// PDFs are (write_booklet): a cover with the contest's name and a table of
// the problems, then each statement with its samples, as its own PDF has
// them, on pages of its own headed "Problem L", every page numbered.
//
// The bytes depend only on the statement and the samples: the PDF has no
// dates, no trailer ID and no file names in it. pdflatex runs as a child
// process under limits (60 s of CPU, 300 s of real time) in a scratch folder.
// Cost: one pdflatex run, about a second (the booklet's, a few); the rest
// linear in the text.
// Tested by tests/statement_test.cpp, and through the packages by
// tests/package_test.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "task/validator_report.h"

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
// for the bounds of quantity Q (as its validator reports them,
// validator_report.h), @Q.above@ for one unit above Q's upper bound (a
// bound stated as strict), each as TeX math text: "10^6", "10\,000", "-2^{31}", "2^{31} - 1", "0.5". Throws
// std::runtime_error "WHERE: ..." for a quantity the task does not bound
// or a malformed placeholder. Linear in the text.
std::string with_bounds(const std::string& tex, const std::vector<task_quantity>& bounds,
                        const std::string& where);

// The name that the statement's \problemname gives. Throws
// std::runtime_error when the file cannot be read or the statement is not
// in the subset that tex_html.h knows.
std::string statement_name(const std::filesystem::path& statement_tex);

// A statement as its pages set it: the TeX with its bounds filled in, then
// the samples, numbered from 1 in order, then the dialogues, also from 1.
struct rendered_statement {
  std::string tex;
  std::vector<sample> samples;
  std::vector<dialogue> dialogues;
};

// Writes problem.en.tex, problem.pdf and problem.html into out_dir (made if
// missing), and returns what they show. Throws std::runtime_error naming
// the statement for a statement outside the subset that tex_html.h knows
// (before any pdflatex run), and naming it with the end of pdflatex's log
// when pdflatex fails, cannot be started or runs past its limits. The
// bounds the statement names come from `bounds` (with_bounds).
rendered_statement write_statement(const std::filesystem::path& statement_tex, const std::vector<sample>& samples,
                                   const std::vector<dialogue>& dialogues, const std::filesystem::path& out_dir,
                                   const std::vector<task_quantity>& bounds = {});

// One problem of the booklet, its cover row as the cover shows it.
struct booklet_problem {
  std::string label, name, time_limit, memory_limit;  // "A", "Mex Scan", "2 s", "256 MiB"
  rendered_statement statement;
};

// Writes the booklet of `problems`, in order, to the file `pdf`, the cover
// headed with `contest`. Throws std::runtime_error for a name, label or
// limit that holds a character TeX reads as markup (the statements' names
// hold none, tex_html.h), or when pdflatex fails as write_statement says.
void write_booklet(const std::string& contest, const std::vector<booklet_problem>& problems,
                   const std::filesystem::path& pdf);

}  // namespace runner
