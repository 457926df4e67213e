// The statement writer and its TeX-to-HTML converter:
//   tex_to_html        the subset rendered as a page shows it, a table of
//                      snippets; everything outside it refused with the
//                      construct and its line named
//   every task         each tasks/*/statement.tex through write_statement,
//                      with batch samples (one short, one too wide to stand
//                      beside its answer) or circle_seek's dialogue: the .tex
//                      is the statement byte for byte, pdftotext finds the
//                      name, the sections and each sample's lines in order
//                      under its heading, the HTML holds the same, and a
//                      second run into another folder gives the same bytes
//   failures           pdflatex's failure names the statement and quotes
//                      its log; nothing is written when anything fails
//   booklet            a cover text that TeX reads as markup is refused
//                      (the booklet's pages: tests/package_test.cpp)
//   read_interaction   the judges' > and < lines, and what is not such a line
//   circle_seek        the sample dialogue is true: its queries, sent to
//                      circle_judge on the manifest's sample circle, get its
//                      replies and an accepted answer
// Each write_statement costs a pdflatex run, about a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "task/manifest.h"
#include "process.h"
#include "package/statement.h"
#include "support/pages.h"
#include "support/process.h"
#include "support/tasks.h"
#include "task/validator_report.h"
#include "package/tex_html.h"

namespace fs = std::filesystem;

namespace {

using proc::slurp;
using proc::temp_dir;
using proc::write_file;

const fs::path tasks_dir = TASKS_DIR;

std::string html_of(const std::string& snippet) {
  return runner::tex_to_html("\\problemname{T}\n\n" + snippet + "\n", "s.tex").body;
}

// The task's bounds, as its validator reports them on its first test.
std::vector<runner::task_quantity> task_bounds(const fs::path& task_dir) {
  const runner::task_manifest m = runner::read_manifest(task_dir / "task.txt");
  const std::string text = test_text(m.tests.at(0).command, m.tests.at(0).file);
  const temp_dir dir("statement_test_report");
  const fs::path file = dir.path / "report";
  const run_result v =
      run_program(program_path(m.name + "_validator"), {"--report", file.string()}, {.input = text});
  EXPECT_EQ(v.exit_code, 42) << v.err;
  return runner::read_validator_report(slurp(file)).quantities;
}

TEST(with_bounds, fills_in_each_end_in_tex) {
  const std::vector<runner::task_quantity> bounds = {
      {"n", 1, 1000000}, {"k", 0, 10000}, {"value", -2147483647LL - 1, 2147483647},
      {"reach", 1, 999999999999, 6}, {"r", 500000, 1234567, 6}, {"m", -12345678, 99999}};
  const struct {
    const char* tex;
    const char* filled;
  } cases[] = {
      {"$@n.lo@ \\le n \\le @n.hi@$", "$1 \\le n \\le 10^6$"},
      {"@k.lo@..@k.hi@ @k.above@", "0..10\\,000 10\\,001"},
      {"@value.lo@, @value.hi@", "-2^{31}, 2^{31} - 1"},
      {"$< @reach.above@$ @reach.lo@", "$< 10^6$ 0.000001"},
      {"@r.lo@ @r.hi@", "0.5 1.234567"},
      {"@m.lo@ @m.hi@ @m.above@", "-12\\,345\\,678 99\\,999 10^5"},
      {"no bound at all", "no bound at all"},
  };
  for (const auto& c : cases) EXPECT_EQ(runner::with_bounds(c.tex, bounds, "s.tex"), c.filled) << c.tex;
  const struct {
    const char* tex;
    const char* message;
  } errors[] = {
      {"a\n@colour.hi@", "s.tex:2: the task bounds no quantity 'colour'"},
      {"@n.max@", "s.tex:1: 'max' is not an end of a bound: lo, hi or above"},
      {"mail@example", "s.tex:1: a bound is named @QUANTITY.lo@, @QUANTITY.hi@ or @QUANTITY.above@"},
  };
  for (const auto& e : errors) {
    try {
      runner::with_bounds(e.tex, bounds, "s.tex");
      ADD_FAILURE() << e.tex << " was filled in";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), e.message);
    }
  }
}

TEST(tex_to_html, renders_the_subset) {
  const struct {
    const char* tex;
    const char* html;
  } cases[] = {
      {"$-2^{31} \\le a_i \\le 2^{31} - 1$",
       "<span class=\"math\">&minus;2<sup>31</sup> &le; <var>a</var><sub><var>i</var></sub> &le; "
       "2<sup>31</sup> &minus; 1</span>"},
      {"$a_{i_{p+1}} \\ge b^2 \\ne c$",
       "<var>a</var><sub><var>i</var><sub><var>p</var> + 1</sub></sub> &ge; <var>b</var><sup>2</sup> &ne; "
       "<var>c</var>"},
      {"$10\\,000$ and $(-x, y)$", "10&thinsp;000</span> and <span class=\"math\">(&minus;<var>x</var>, <var>y</var>)"},
      {"$\\sqrt{c_x^2} + r$",
       "&radic;<span class=\"radicand\"><var>c</var><sub><var>x</var></sub><sup>2</sup></span> + <var>r</var>"},
      {"$|a - b| \\cdot 2 \\times 3$", "|<var>a</var> &minus; <var>b</var>| &middot; 2 &times; 3"},
      {"$\\{1, 2\\}$, $a_1, \\dots, a_n$", "{1, 2}</span>, <span class=\"math\"><var>a</var><sub>1</sub>, &hellip;, "},
      {"x\n\\[ a < b. \\]\ny",
       "<p>x</p>\n<div class=\"display\"><span class=\"math\"><var>a</var> &lt; <var>b</var>.</span></div>\n<p>y</p>"},
      {"\\emph{row} \\texttt{a--b `q'} -- x---y ``q'' it's",
       "<em>row</em> <code>a--b `q'</code> &ndash; x&mdash;y &ldquo;q&rdquo; it&rsquo;s"},
      {"a\\%b \\& \\_ \\{\\} 1<2 a~b", "a%b &amp; _ {} 1&lt;2 a&nbsp;b"},
      {"one\ntwo\n  \nthree", "<p>one\ntwo</p>\n<p>three</p>"},
      {"% a comment\ntext % another\nmore", "<p>text more</p>"},
      {"\\section*{Input}\nx", "<h2>Input</h2>\n<p>x</p>"},
      {"\\begin{itemize}\n  \\item a\n  \\item b\n\\end{itemize}",
       "<ul>\n<li><p>a</p>\n</li>\n<li><p>b</p>\n</li>\n</ul>"},
      {"\\begin{enumerate}\\item a\n\\begin{itemize}\\item b\\end{itemize}\\end{enumerate}",
       "<ol>\n<li><p>a</p>\n<ul>\n<li><p>b</p>\n</li>\n</ul>\n</li>\n</ol>"},
      {"\\begin{verbatim}\n? x <y> & $z$\n\\end{verbatim}", "<pre>? x &lt;y&gt; &amp; $z$\n</pre>"},
  };
  for (const auto& c : cases) {
    const std::string html = html_of(c.tex);
    EXPECT_NE(html.find(c.html), std::string::npos) << c.tex << "\ngave\n" << html;
  }
  const runner::html_statement h = runner::tex_to_html("\\problemname{Rows < Queues}\ntext\n", "s.tex");
  EXPECT_EQ(h.title, "Rows < Queues");
  EXPECT_EQ(h.body, "<h1>Rows &lt; Queues</h1>\n<p>text</p>\n");
  EXPECT_EQ(html_of("a % comment").find("comment"), std::string::npos);
}

TEST(tex_to_html, refuses_what_it_does_not_know) {
  const struct {
    const char* tex;
    const char* message;
  } cases[] = {
      {"\\textbf{x}", "s.tex:3: unknown command \\textbf"},
      {"x\n\\begin{tabular}{ll}", "s.tex:4: unknown environment tabular"},
      {"$\\alpha$", "s.tex:3: unknown command \\alpha in math"},
      {"$a'$", "s.tex:3: ''' in math"},
      {"a_b", "s.tex:3: _ outside math"},
      {"a^b", "s.tex:3: ^ outside math"},
      {"x & y", "s.tex:3: & outside a table"},
      {"\\section{X}", "s.tex:3: \\section without *"},
      {"\\item x", "s.tex:3: \\item outside a list"},
      {"\\end{itemize}", "s.tex:3: \\end{itemize} without its \\begin"},
      {"\\begin{itemize} x \\item y \\end{itemize}", "s.tex:3: text in a list before its first \\item"},
      {"\\begin{itemize}\\item y", "a list without its \\end"},
      {"\\begin{itemize}\\item y\\end{enumerate}", "\\begin{itemize} ended by \\end{enumerate}"},
      {"\\begin{itemize}\\item[a] y\\end{itemize}", "\\item[...]"},
      {"\\begin{verbatim} x", "s.tex:3: \\begin{verbatim} without its \\end"},
      {"$x", "s.tex:3: math never closed ($ missing)"},
      {"\\[ x", "math never closed (\\] missing)"},
      {"\\emph{x", "s.tex:3: a { never closed"},
      {"\\emph{x\n\ny}", "a paragraph break inside a group"},
      {"\\emph x", "\\emph takes its argument in braces"},
      {"x}", "s.tex:3: a } that closes nothing"},
      {"$x^$", "'$' after ^"},
      {"\\problemname{Again}", "\\problemname must be given once, not 2 times"},
  };
  for (const auto& c : cases) {
    try {
      html_of(c.tex);
      ADD_FAILURE() << c.tex << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.tex << ": " << e.what();
    }
  }
  EXPECT_THROW(runner::tex_to_html("text\n", "s.tex"), std::runtime_error);
  EXPECT_THROW(runner::tex_to_html("\\problemname{A $x$}\n", "s.tex"), std::runtime_error);
}

struct rendered {
  std::string tex, pdf, html;
};

rendered render(const fs::path& statement, const std::vector<runner::sample>& samples,
                const std::vector<runner::dialogue>& dialogues, const fs::path& out,
                const std::vector<runner::task_quantity>& bounds = {}) {
  runner::write_statement(statement, samples, dialogues, out, bounds);
  return {slurp(out / "problem.en.tex"), slurp(out / "problem.pdf"), slurp(out / "problem.html")};
}

TEST(statement, every_task_renders) {
  const std::vector<runner::sample> samples = {
      {"3\n1 2 3\n", "6\n"},
      {"2\n-2147483648 2147483647 -2147483648 2147483647 -2147483648 21\n", "1 9\n-5\n"},
  };
  // Every task, as the runner finds them (each folder with a manifest), and
  // the fixture tasks as `runner --new` writes them.
  std::vector<fs::path> statements;
  for (const fs::path& task : every_task_folder()) statements.push_back(task / "statement.tex");
  ASSERT_FALSE(statements.empty());
  const temp_dir scratch("statement-test");
  for (const fs::path& statement : statements) {
    SCOPED_TRACE(statement.string());
    const fs::path interaction = statement.parent_path() / "sample1.interaction";
    const bool interactive = fs::exists(interaction);
    std::vector<runner::sample> batch;
    std::vector<runner::dialogue> dialogues;
    if (interactive) {
      dialogues.push_back(runner::read_interaction(slurp(interaction), interaction.string()));
    } else {
      batch = samples;
    }
    const std::string task = statement.parent_path().filename().string();
    const std::vector<runner::task_quantity> bounds = task_bounds(statement.parent_path());
    const rendered a = render(statement, batch, dialogues, scratch.path / task / "a", bounds);
    const rendered b = render(statement, batch, dialogues, scratch.path / task / "b", bounds);
    EXPECT_EQ(a.tex, runner::with_bounds(slurp(statement), bounds, statement.string()));
    EXPECT_EQ(a.tex.find('@'), std::string::npos) << "a bound left unfilled";
    // n's upper bound, as the validator has it, where the format has an n.
    if (std::any_of(bounds.begin(), bounds.end(), [](const runner::task_quantity& q) { return q.name == "n"; })) {
      const std::string upper = runner::with_bounds("\\le @n.hi@$", bounds, statement.string());
      EXPECT_NE(a.tex.find(upper), std::string::npos) << upper << " in " << a.tex;
    }
    EXPECT_TRUE(a.pdf == b.pdf) << "two PDFs of one statement differ";
    EXPECT_EQ(a.html, b.html);
    EXPECT_EQ(a.tex, b.tex);
    for (const char* key : {"/CreationDate", "/ModDate", "/ID [", "PTEX."}) {
      EXPECT_EQ(a.pdf.find(key), std::string::npos) << "the PDF holds " << key;
    }

    const std::string name = runner::statement_name(statement);
    const std::string text = pdf_text(scratch.path / task / "a" / "problem.pdf");
    EXPECT_TRUE(lines_under(text, name, {"Input", "Output"}));
    EXPECT_NE(a.html.find("<title>" + runner::html_escape(name) + "</title>"), std::string::npos);
    EXPECT_NE(a.html.find("<h1>" + runner::html_escape(name) + "</h1>"), std::string::npos);
    for (const char* section : {"Input", "Output", "Interaction"}) {
      const bool in_tex = a.tex.find("\\section*{" + std::string(section) + "}") != std::string::npos;
      if (std::string(section) != "Interaction" || interactive) {
        EXPECT_TRUE(in_tex) << section;
      }
      if (!in_tex) continue;
      EXPECT_TRUE(lines_under(text, name, {section}));
      EXPECT_NE(a.html.find("<h2>" + std::string(section) + "</h2>"), std::string::npos) << section;
    }
    for (std::size_t k = 0; k < batch.size(); ++k) {
      const std::string n = std::to_string(k + 1);
      EXPECT_TRUE(lines_under(text, "Sample Input " + n, lines_of(batch[k].input)));
      EXPECT_TRUE(lines_under(text, "Sample Output " + n, lines_of(batch[k].answer)));
      EXPECT_NE(a.html.find("<h3>Sample Input " + n + "</h3><pre>" + runner::html_escape(batch[k].input) +
                            "</pre>"),
                std::string::npos);
      EXPECT_NE(a.html.find("<h3>Sample Output " + n + "</h3><pre>" +
                            runner::html_escape(batch[k].answer) + "</pre>"),
                std::string::npos);
    }
    for (const runner::dialogue& d : dialogues) {
      std::vector<std::string> said;
      std::string html = "<h3>Sample Interaction 1</h3>";
      for (const runner::exchange& e : d) {
        said.push_back(e.line);
        const std::size_t at = a.html.find(
            std::string("<pre class=\"") + (e.from_program ? "program" : "judge") + "\">" +
            runner::html_escape(e.line) + "\n</pre>");
        EXPECT_NE(at, std::string::npos) << e.line;
      }
      EXPECT_TRUE(lines_under(text, "Sample Interaction 1", said));
      EXPECT_NE(a.html.find(html), std::string::npos);
    }
  }
}

TEST(statement, failures_name_the_statement_and_write_nothing) {
  const temp_dir scratch("statement-test");
  const fs::path statement = scratch.path / "statement.tex";
  // Within the converter's subset, but TeX refuses a double subscript.
  write_file(statement, "\\problemname{Broken}\n\n$a_b_c$\n");
  try {
    runner::write_statement(statement, {{"1\n", "2\n"}}, {}, scratch.path / "out");
    ADD_FAILURE() << "a statement that TeX refuses was rendered";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("pdflatex exited 1 on " + statement.string()), std::string::npos) << what;
    EXPECT_NE(what.find("Double subscript"), std::string::npos) << what;
  }
  EXPECT_FALSE(fs::exists(scratch.path / "out"));

  write_file(statement, "\\problemname{Bold}\n\n\\textbf{x}\n");
  try {
    runner::write_statement(statement, {}, {}, scratch.path / "out");
    ADD_FAILURE() << "\\textbf was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), statement.string() + ":3: unknown command \\textbf");
  }
  EXPECT_FALSE(fs::exists(scratch.path / "out"));
  EXPECT_THROW(runner::write_statement(scratch.path / "none.tex", {}, {}, scratch.path / "out"),
               std::runtime_error);
}

// The cover's texts go into the booklet's TeX as they stand, so one that
// TeX would read as markup stops it before pdflatex runs.
TEST(booklet, refuses_markup_on_its_cover) {
  const temp_dir scratch("booklet-test");
  const runner::rendered_statement s{"\\problemname{T}\n\ntext\n", {{"1\n", "2\n"}}, {}};
  const struct {
    const char* contest;
    runner::booklet_problem problem;
    const char* message;
  } cases[] = {
      {"Cup & Final", {"A", "T", "2 s", "256 MiB", s}, "contest name \"Cup & Final\""},
      {"Cup", {"A", "T_1", "2 s", "256 MiB", s}, "problem name \"T_1\""},
      {"Cup", {"{A}", "T", "2 s", "256 MiB", s}, "label \"{A}\""},
      {"Cup", {"A", "T", "", "256 MiB", s}, "time limit \"\""},
      {"Cup", {"A", "T", "2 s", "100%", s}, "memory limit \"100%\""},
  };
  for (const auto& c : cases) {
    try {
      runner::write_booklet(c.contest, {c.problem}, scratch.path / "contest.pdf");
      ADD_FAILURE() << c.message << " was set";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("the booklet's ") + c.message + " is empty or holds TeX markup");
    }
    EXPECT_FALSE(fs::exists(scratch.path / "contest.pdf"));
  }
}

TEST(read_interaction, the_judges_lines) {
  const runner::dialogue d = runner::read_interaction(">? 1 2\n<YES\n<\n> two  spaces \n", "d");
  ASSERT_EQ(d.size(), 4u);
  EXPECT_TRUE(d[0].from_program);
  EXPECT_EQ(d[0].line, "? 1 2");
  EXPECT_FALSE(d[1].from_program);
  EXPECT_EQ(d[1].line, "YES");
  EXPECT_EQ(d[2].line, "");
  EXPECT_EQ(d[3].line, " two  spaces ");
  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"", "d: no line"},
      {">a", "d: the last line has no line break"},
      {">a\nYES\n", "d:2: a line of a dialogue starts with >"},
      {">a\n\n<b\n", "d:2:"},
      {" >a\n", "d:1:"},
  };
  for (const auto& c : bad) {
    try {
      runner::read_interaction(c.text, "d");
      ADD_FAILURE() << '"' << c.text << "\" was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The dialogue that circle_seek's statement shows is one that the judge
// holds on the manifest's sample: a query per reply, the replies the
// judge's own, and an answer it accepts; the statement names the circle.
TEST(circle_seek, sample_dialogue_is_true) {
  const runner::task_manifest task = runner::read_manifest(tasks_dir / "circle_seek" / "task.txt");
  std::vector<const runner::test_line*> samples;
  for (const runner::test_line& t : task.tests) {
    if (t.sample) samples.push_back(&t);
  }
  ASSERT_EQ(samples.size(), 1u) << "circle_seek has one sample, whose dialogue is sample1.interaction";
  const std::vector<std::string>& gen = samples[0]->command;
  const run_result circle =
      run_program(program_path(gen[0]), std::vector<std::string>(gen.begin() + 1, gen.end()));
  ASSERT_EQ(circle.exit_code, 0) << circle.err;

  const fs::path file = tasks_dir / "circle_seek" / "sample1.interaction";
  const runner::dialogue d = runner::read_interaction(slurp(file), file.string());
  std::string queries, replies;
  for (std::size_t k = 0; k < d.size(); ++k) {
    if (d[k].from_program) {
      queries += d[k].line + "\n";
      const bool last = k + 1 == d.size();
      EXPECT_EQ(d[k].line[0], last ? '!' : '?') << d[k].line;
      if (!last) {
        EXPECT_FALSE(d[k + 1].from_program) << "no reply to " << d[k].line;
      }
    } else {
      replies += d[k].line + "\n";
      EXPECT_TRUE(k > 0 && d[k - 1].from_program) << "a reply to no query: " << d[k].line;
    }
  }
  const temp_dir scratch("statement-test");
  write_file(scratch.path / "circle.txt", circle.out);
  const run_result judge =
      run_program(program_path("circle_judge"), {(scratch.path / "circle.txt").string()}, {queries});
  EXPECT_EQ(judge.exit_code, 0) << judge.err;
  EXPECT_NE(judge.err.find("accepted"), std::string::npos) << judge.err;
  EXPECT_EQ(judge.out, replies);

  const std::string tex = slurp(tasks_dir / "circle_seek" / "statement.tex");
  std::istringstream numbers(circle.out);
  std::string x, y, r;
  numbers >> x >> y >> r;
  EXPECT_NE(tex.find("centre $(" + x + ", " + y + ")$"), std::string::npos) << circle.out;
  EXPECT_NE(tex.find("radius $" + r + "$"), std::string::npos) << circle.out;
}

}  // namespace
