// A judge package's statement in TeX, PDF and HTML; see statement.h.
#include "package/statement.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "task/bounds_table.h"
#include "process.h"
#include "package/tex_html.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// The longest line of a sample, in characters (the samples are ASCII).
std::size_t longest_line(const std::string& text) {
  // Counts bytes without the line break. Empty text gives 0, and "12\n345" gives 3, since a last
  // line without a break counts too.
  std::size_t longest = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

// Consecutive lines from one side, as one message.
struct message {
  bool from_program;
  std::string text;  // its lines, each with its line break
};

// Merges neighbouring lines of one side, so two messages in a row never come from the same side
// and none is empty: ">1", ">2", "<3" become "1\n2\n" from the program and "3\n" from the judge.
std::vector<message> messages(const dialogue& d) {
  std::vector<message> out;
  for (const exchange& e : d) {
    if (out.empty() || out.back().from_program != e.from_program) out.push_back({e.from_program, ""});
    out.back().text += e.line + "\n";
  }
  return out;
}

// The last lines of pdflatex's log, where it says what went wrong.
std::string log_tail(const std::string& log, std::size_t lines) {
  // `at` is where the tail starts so far. Line breaks at the very end of the log are stepped over
  // first, so that they do not use up the count.
  std::size_t at = log.size();
  while (at > 0 && log[at - 1] == '\n') --at;
  for (std::size_t n = 0; n < lines && at > 0; ++n) {
    // `at` is above 0 here, so at - 1 cannot wrap. Each turn moves back to an earlier line break:
    // "a\nb\nc\n" with 2 lines gives "\nb\nc\n", and a log with fewer lines comes back whole.
    const std::size_t nl = log.rfind('\n', at - 1);
    at = nl == std::string::npos ? 0 : nl;
  }
  return log.substr(at);
}

// A bound in TeX math: powers of ten from 10^5 as powers, the ends of the
// 32-bit range as powers of two, other numbers of five digits or more in
// groups of three; `decimals` digits after the point, trailing zeros dropped.
std::string tex_number(long long v, int decimals) {
  // v counts units of the last decimal, so with 2 decimals 150 stands for 1.50 and the scale is
  // 100.
  long long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  // A remainder means that some digit after the point is not zero, so the trimming stops there and
  // never reaches the point: 1.50 becomes 1.5.
  if (v % scale != 0) {
    const std::string s = bound_text(v, decimals);
    return s.substr(0, s.find_last_not_of('0') + 1);
  }
  v /= scale;
  if (v == 2147483647) return "2^{31} - 1";
  if (v == -2147483647LL - 1) return "-2^{31}";
  const std::string sign = v < 0 ? "-" : "";
  const std::string digits = std::to_string(std::llabs(v));
  // A 1 with nothing but zeros after it, six digits or more in all: 100000 gives 10^5, while
  // 200000 and 10000 fall through to the grouping.
  if (digits.size() >= 6 && digits.find_first_not_of('0', 1) == std::string::npos && digits[0] == '1') {
    return sign + "10^" + std::to_string(digits.size() - 1);
  }
  if (digits.size() < 5) return sign + digits;
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A separator goes where the number of digits left is a multiple of three: 1234567 gets one
    // before the 2 and one before the 5. Without k > 0, 123456 would start with one.
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += "\\,";
    grouped += digits[k];
  }
  return sign + grouped;
}

std::string read_text(const fs::path& path, const std::string& what) {
  if (!fs::is_regular_file(path)) throw std::runtime_error("no " + what + " " + path.string());
  return proc::slurp(path);
}

// The TeX that sets one statement and its samples, after \begin{document};
// the files it reads are written to `dir`, their names led by `prefix`.
std::string statement_body(const fs::path& dir, const std::string& prefix, const rendered_statement& s) {
  // Only file names and numbers go into the returned TeX. The samples' text stays in files of its
  // own, so a % or a backslash in a sample cannot act as markup in main.tex. The names are
  // relative, so pdflatex has to run with `dir` as its folder.
  proc::write_file(dir / (prefix + "statement.tex"), s.tex);
  std::ostringstream body;
  body << "\\input{" << prefix << "statement}\n";
  for (std::size_t k = 0; k < s.samples.size(); ++k) {
    const std::string file = prefix + "sample-" + std::to_string(k + 1);
    proc::write_file(dir / (file + ".in"), s.samples[k].input);
    proc::write_file(dir / (file + ".ans"), s.samples[k].answer);
    const std::size_t width = std::max(longest_line(s.samples[k].input), longest_line(s.samples[k].answer));
    body << "\\batchsample{" << k + 1 << "}{" << width << "}{" << file << ".in}{" << file << ".ans}\n";
  }
  for (std::size_t k = 0; k < s.dialogues.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    body << "\\begin{interaction}{" << n << "}\n";
    const std::vector<message> parts = messages(s.dialogues[k]);
    for (std::size_t m = 0; m < parts.size(); ++m) {
      // Messages are numbered from 1 within each dialogue: with the prefix "B-", the third message
      // of the second dialogue is B-dialogue-2-3.txt.
      const std::string file = prefix + "dialogue-" + n + "-" + std::to_string(m + 1) + ".txt";
      proc::write_file(dir / file, parts[m].text);
      body << (parts[m].from_program ? "\\fromprogram{" : "\\fromjudge{") << file << "}\n";
    }
    body << "\\end{interaction}\n";
  }
  return body.str();
}

// The PDF of a document of our class with `body`, its files already in
// `dir`; `what` names the document in a failure.
std::string render_pdf(const fs::path& dir, const std::string& body, const std::string& what) {
  proc::write_file(dir / "problem.cls", read_text(STATEMENT_CLASS, "document class"));
  proc::write_file(dir / "main.tex", "\\documentclass{problem}\n\\begin{document}\n" + body + "\\end{document}\n");

  // env sets the working folder, where TeX looks for the class and the
  // files; pdflatex is looked up on PATH.
  const proc::command pdflatex{"/usr/bin/env",
                         {"-C", dir.string(), "pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                          "-no-shell-escape", "-file-line-error", "main.tex"}};
  // Input from /dev/null, together with nonstopmode, leaves pdflatex nothing to wait for when it
  // meets an error. The limits are 60 s of CPU time and 300 s of real time.
  const proc::limited_run run = proc::run_limited(pdflatex, "/dev/null", dir / "pdflatex.out", 60, 300);
  const fs::path pdf = dir / "main.pdf";
  // The file is checked as well as the exit status, because pdflatex can exit 0 without writing a
  // PDF, as it does for a document with no pages.
  if (run.end.signal != 0 || run.end.exit_code != 0 || run.wall_killed || !fs::is_regular_file(pdf)) {
    std::string why = run.wall_killed          ? "ran past 300 s and was killed"
                      : run.end.signal != 0 ? "was ended by signal " + std::to_string(run.end.signal)
                                            : "exited " + std::to_string(run.end.exit_code);
    // Without a main.log, as when env finds no pdflatex, the captured output and error text have
    // to explain the failure.
    std::string log = fs::is_regular_file(dir / "main.log") ? proc::slurp(dir / "main.log")
                                                             : proc::slurp(dir / "pdflatex.out") + run.end.err;
    throw std::runtime_error("pdflatex " + why + " on " + what + "; the end of its log:\n" + log_tail(log, 20));
  }
  return proc::slurp(pdf);
}

// A cover's text goes into the TeX as it stands, so it must hold no markup.
const std::string& plain_tex(const std::string& text, const std::string& what) {
  if (text.empty() || text.find_first_of("\\$&#^_{}~%\n") != std::string::npos) {
    throw std::runtime_error("the booklet's " + what + " \"" + text + "\" is empty or holds TeX markup");
  }
  return text;
}

// The two sides of a dialogue share the width with a gap of 1.5em: a message is half the width
// less 0.75em, and the judge's start 0.75em past the middle. The sheet is pasted into the page's
// head, so it must not hold a closing style tag.
const char* const stylesheet = R"(
body { margin: 0; background: #fff; color: #111; font: 17px/1.5 Georgia, "Times New Roman", serif; }
main { max-width: 46em; margin: 0 auto; padding: 1.5em 1.2em 3em; }
h1 { text-align: center; font-size: 1.9em; margin: 0.3em 0 0.8em; }
h2 { font-size: 1.2em; margin: 1.4em 0 0.4em; }
h3 { font-size: 1em; margin: 0 0 0.3em; }
p { margin: 0.5em 0; }
li > p { margin: 0.2em 0; }
code, pre { font-family: "DejaVu Sans Mono", Menlo, Consolas, monospace; font-size: 0.88em; }
pre { margin: 0.4em 0; padding: 0.4em 0.6em; border: 1px solid #999; background: #f6f6f6; overflow-x: auto; }
.math { white-space: nowrap; }
.display { text-align: center; margin: 0.6em 0; }
.radicand { border-top: 1px solid; padding-left: 0.1em; }
sub, sup { font-size: 0.75em; line-height: 0; }
.sample { display: flex; flex-wrap: wrap; gap: 0 1.5em; margin: 1.2em 0; }
.sample > div { flex: 1 1 18em; min-width: 0; }
.interaction { margin: 1.2em 0; }
.interaction .sides { display: flex; gap: 1.5em; font-style: italic; }
.interaction .sides span { flex: 1 1 0; }
.interaction pre { width: calc(50% - 0.75em); box-sizing: border-box; }
.interaction pre.judge { margin-left: calc(50% + 0.75em); }
)";

// h.body is HTML already and goes in as it stands; the title, the samples and the dialogues are
// raw text and are escaped here. Escaping the body too would show its tags to the reader.
std::string render_html(const html_statement& h, const std::vector<sample>& samples,
                        const std::vector<dialogue>& dialogues) {
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<title>" << html_escape(h.title) << "</title>\n<style>" << stylesheet << "</style>\n"
       << "</head>\n<body>\n<main>\n"
       << h.body;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    page << "<section class=\"sample\">\n"
         << "<div><h3>Sample Input " << n << "</h3><pre>" << html_escape(samples[k].input) << "</pre></div>\n"
         << "<div><h3>Sample Output " << n << "</h3><pre>" << html_escape(samples[k].answer)
         << "</pre></div>\n</section>\n";
  }
  for (std::size_t k = 0; k < dialogues.size(); ++k) {
    page << "<section class=\"interaction\">\n<h3>Sample Interaction " << k + 1 << "</h3>\n"
         << "<div class=\"sides\"><span>Your program writes</span><span>The judge replies</span></div>\n";
    for (const message& m : messages(dialogues[k])) {
      page << "<pre class=\"" << (m.from_program ? "program" : "judge") << "\">" << html_escape(m.text)
           << "</pre>\n";
    }
    page << "</section>\n";
  }
  page << "</main>\n</body>\n</html>\n";
  return page.str();
}

}  // namespace

dialogue read_interaction(const std::string& text, const std::string& where) {
  if (text.empty()) throw std::runtime_error(where + ": no line");
  // The getline below would take an unfinished last line without complaint, so it is refused here.
  // back() relies on the check for empty text above.
  if (text.back() != '\n') throw std::runtime_error(where + ": the last line has no line break");
  dialogue d;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || (line[0] != '>' && line[0] != '<')) {
      throw std::runtime_error(where + ":" + std::to_string(number) +
                               ": a line of a dialogue starts with > (the program's) or < (the judge's)");
    }
    d.push_back({line[0] == '>', line.substr(1)});
  }
  return d;
}

std::string with_bounds(const std::string& tex, const std::vector<task_quantity>& bounds,
                        const std::string& where) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t open; (open = tex.find('@', at)) != std::string::npos;) {
    const std::size_t close = tex.find('@', open + 1);
    const std::size_t dot = tex.find('.', open + 1);
    const std::size_t line = 1 + std::count(tex.begin(), tex.begin() + open, '\n');
    const std::string place = where + ":" + std::to_string(line) + ": ";
    // npos is the largest size_t, so dot > close also holds when no dot follows at all.
    if (close == std::string::npos || dot > close) {
      throw std::runtime_error(place + "a bound is named @QUANTITY.lo@, @QUANTITY.hi@ or @QUANTITY.above@");
    }
    const std::string name = tex.substr(open + 1, dot - open - 1), end = tex.substr(dot + 1, close - dot - 1);
    auto q = std::find_if(bounds.begin(), bounds.end(),
                          [&](const task_quantity& b) { return name == b.name; });
    if (q == bounds.end()) throw std::runtime_error(place + "the task bounds no quantity '" + name + "'");
    if (end != "lo" && end != "hi" && end != "above") {
      throw std::runtime_error(place + "'" + end + "' is not an end of a bound: lo, hi or above");
    }
    out += tex.substr(at, open - at);
    // One unit is one of the last decimal: an upper bound of 99 with 2 decimals is 0.99, and its
    // `above` is 100, written as 1.
    out += tex_number(end == "lo" ? q->lo : end == "hi" ? q->hi : q->hi + 1, q->decimals);
    at = close + 1;
  }
  return out + tex.substr(at);
}

std::string statement_name(const fs::path& statement_tex) {
  // The name holds no bound: every bound reads as 0, whatever the task's are.
  const std::string text = read_text(statement_tex, "statement");
  std::string tex;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::size_t close = text[k] == '@' ? text.find('@', k + 1) : std::string::npos;
    if (close == std::string::npos) {
      tex += text[k];
    } else {
      // A digit is accepted both in text and in math, where a bare @ would be refused, so the rest
      // of the statement still converts.
      tex += '0';
      k = close;
    }
  }
  return tex_to_html(tex, statement_tex.string()).title;
}

rendered_statement write_statement(const fs::path& statement_tex, const std::vector<sample>& samples,
                                   const std::vector<dialogue>& dialogues, const fs::path& out_dir,
                                   const std::vector<task_quantity>& bounds) {
  const rendered_statement s{with_bounds(read_text(statement_tex, "statement"), bounds, statement_tex.string()),
                             samples, dialogues};
  // Converted before the scratch folder is made, so that markup outside the subset fails at once,
  // without waiting for pdflatex.
  const html_statement html = tex_to_html(s.tex, statement_tex.string());
  const proc::temp_dir scratch("statement");
  const std::string pdf = render_pdf(scratch.path, statement_body(scratch.path, "", s), statement_tex.string());
  // Nothing is written to out_dir until the conversion and pdflatex have both succeeded, so a
  // failure in either leaves the files already there as they were.
  fs::create_directories(out_dir);
  proc::write_file(out_dir / "problem.en.tex", s.tex);
  proc::write_file(out_dir / "problem.pdf", pdf);
  proc::write_file(out_dir / "problem.html", render_html(html, samples, dialogues));
  return s;
}

void write_booklet(const std::string& contest, const std::vector<booklet_problem>& problems, const fs::path& pdf) {
  const proc::temp_dir scratch("booklet");
  std::ostringstream body;
  body << "\\begin{cover}{" << plain_tex(contest, "contest name") << "}\n";
  // The cover checks each label before the loop below uses it unchecked in TeX and in file names.
  // Labels must differ, or one problem's files would overwrite another's before pdflatex reads
  // them.
  for (const booklet_problem& p : problems) {
    body << "\\coverrow{" << plain_tex(p.label, "label") << "}{" << plain_tex(p.name, "problem name") << "}{"
         << plain_tex(p.time_limit, "time limit") << "}{" << plain_tex(p.memory_limit, "memory limit") << "}\n";
  }
  body << "\\end{cover}\n";
  // Each problem's files are led by its label, which tells them apart.
  for (const booklet_problem& p : problems) {
    body << "\\problemlabel{" << p.label << "}\n" << statement_body(scratch.path, p.label + "-", p.statement);
  }
  const std::string text = render_pdf(scratch.path, body.str(), "the booklet " + pdf.string());
  fs::create_directories(pdf.parent_path());
  proc::write_file(pdf, text);
}

}  // namespace runner
