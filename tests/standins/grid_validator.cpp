// standin_grid_validator: the validator of a task of its own format, for
// the runner's tests of `format own`: a grid, "R C" on the first line, then
// R rows of C characters each, '.' or '#'. Written on validator::reporter
// alone (tools/formats/validator.h), as a setter writes one by hand: it
// reports the quantities rows and columns (1 to 20 each) and the classes
// square and blank. Exit 42 valid, 43 not, one line on standard error;
// --report FILE writes what the test holds.
//
// Time and memory O(size of the test). Tested by tests/runner_test.cpp.
#include <string>

#include "format_support.h"
#include "validator.h"

int main(int argc, char** argv) {
  validator::reporter r(argc, argv);
  const std::string& text = r.input();
  int rows = 0, columns = 0;
  bool blank = true;
  std::string canonical;
  try {
    formats::strict_reader in(text);
    rows = in.next_int("rows");
    r.quantity("rows", 1, 20, rows);
    columns = in.next_int("columns");
    r.quantity("columns", 1, 20, columns);
    canonical = std::to_string(rows) + " " + std::to_string(columns) + "\n";
    for (int i = 1; i <= rows; ++i) {
      const std::string row(in.next_token("row", i));
      if (row.size() != static_cast<std::size_t>(columns) || row.find_first_not_of(".#") != std::string::npos) {
        r.reject("row " + std::to_string(i) + " is not " + std::to_string(columns) + " of '.' and '#'");
      }
      blank = blank && row.find('#') == std::string::npos;
      canonical += row + "\n";
    }
    in.expect_end("the last row");
  } catch (const formats::format_error& e) {
    r.reject(e.what());
  }
  r.expect_layout(canonical);
  r.in_class("square", "as many rows as columns", rows == columns);
  r.in_class("blank", "no '#'", blank);
  r.accept();
}
