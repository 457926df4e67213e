// Reading a rendered statement back for the tests: the text of a PDF's
// pages as pdftotext gives it, all together or page by page, and whether
// given lines stand in it, in order, under a heading.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The text of the pages, one line of text a line; a new page is a line
// break. Records a test failure when pdftotext fails.
std::string pdf_text(const std::filesystem::path& pdf);

// The text of each page in the order the page draws it (pdftotext -raw):
// a table's rows one a line, and the footer, a page's number, last. Records
// a test failure when pdftotext fails.
std::vector<std::string> pdf_pages(const std::filesystem::path& pdf);

std::vector<std::string> lines_of(const std::string& text);

// Whether every one of `lines` is a whole line of `text`, in order, after
// the first line that is `heading`; blanks at the end of a line do not
// count, as a PDF's text has none.
::testing::AssertionResult lines_under(const std::string& text, const std::string& heading,
                                       const std::vector<std::string>& lines);
