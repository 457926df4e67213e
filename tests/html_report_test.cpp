// The HTML report in a real browser: a run of the fixture task, one of its
// programs made an accepted one so that its wrong answer is unexpected, then
// each page opened in Debian's headless Chromium. From the DOM Chromium
// builds: the grid's cells and their verdicts, the mark of the unexpected
// run and its first differing line, the links between the overview and the
// task's page, and the page's provenance. From a screenshot, decoded here
// (PNG through zlib): more than one colour, and the grid's verdict colours
// among them. Without Chromium the test fails and says how to install it.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

std::string slurp_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Chromium on PATH, or empty.
std::string chromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path == nullptr ? "" : path;
  for (std::size_t from = 0; from <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(from, colon - from)) / "chromium";
    if (colon > from && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = colon + 1;
  }
  return "";
}

// Headless, as root in CI needs it (--no-sandbox), with nothing fetched in
// the background and a profile of its own under `scratch`.
run_result open_page(const fs::path& scratch, const std::vector<std::string>& what, const fs::path& page) {
  std::vector<std::string> args = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync", "--no-first-run",
                                   "--user-data-dir=" + (scratch / "profile").string()};
  args.insert(args.end(), what.begin(), what.end());
  args.push_back("file://" + fs::absolute(page).string());
  return run_program(chromium(), args);
}

// A PNG's pixels as 0xRRGGBB, for 8-bit RGB or RGBA images without
// interlacing, as Chromium writes its screenshots.
struct image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

std::uint32_t big_endian(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

image decode_png(const std::string& png) {
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) throw std::runtime_error("not a PNG");
  image img;
  int channels = 0;
  std::string compressed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = big_endian(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (at + 12 + length > png.size()) throw std::runtime_error("a chunk runs past the end");
    const std::string data = png.substr(at + 8, length);
    if (type == "IHDR") {
      img.width = big_endian(data, 0), img.height = big_endian(data, 4);
      const int depth = data[8], colour = data[9], interlace = data[12];
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) throw std::runtime_error("an unusual PNG");
      channels = colour == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      compressed += data;
    }
    at += 12 + length;
  }
  if (channels == 0) throw std::runtime_error("no IHDR");
  const std::size_t stride = static_cast<std::size_t>(img.width) * channels;
  std::vector<unsigned char> raw((stride + 1) * img.height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK ||
      size != raw.size()) {
    throw std::runtime_error("the image data does not inflate to its size");
  }
  // Undo each row's filter (PNG's five: none, sub, up, average, Paeth).
  std::vector<unsigned char> prev(stride, 0), row(stride);
  for (std::uint32_t y = 0; y < img.height; ++y) {
    const unsigned char* line = &raw[y * (stride + 1)];
    for (std::size_t x = 0; x < stride; ++x) {
      const int a = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      const int b = prev[x];
      const int c = x >= static_cast<std::size_t>(channels) ? prev[x - channels] : 0;
      int predicted = 0;
      switch (line[0]) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw std::runtime_error("an unknown row filter");
      }
      row[x] = static_cast<unsigned char>(line[1 + x] + predicted);
    }
    for (std::uint32_t x = 0; x < img.width; ++x) {
      const unsigned char* px = &row[x * channels];
      img.pixels.push_back(static_cast<std::uint32_t>(px[0]) << 16 | px[1] << 8 | px[2]);
    }
    prev = row;
  }
  return img;
}

// A grid cell as the DOM has it.
struct cell {
  std::string test, program, verdict, classes, text;
  bool unexpected = false;
};

// The value of attribute `name` in the opening tag `tag`, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  return tag.substr(from, tag.find('"', from) - from);
}

// Every <td> with a verdict. (The DOM as Chromium writes it escapes '>' in
// attribute values, so a tag ends at the first '>'.)
std::vector<cell> grid_cells(const std::string& dom) {
  std::vector<cell> cells;
  for (std::size_t at = 0; (at = dom.find("<td ", at)) != std::string::npos;) {
    const std::size_t close = dom.find('>', at);
    const std::size_t end = dom.find("</td>", close);
    if (close == std::string::npos || end == std::string::npos) break;
    const std::string tag = dom.substr(at, close - at);
    at = end;
    if (attribute(tag, "data-verdict").empty()) continue;
    cells.push_back({attribute(tag, "data-test"), attribute(tag, "data-program"), attribute(tag, "data-verdict"),
                     attribute(tag, "class"), dom.substr(close + 1, end - close - 1),
                     attribute(tag, "data-unexpected") == "1"});
  }
  return cells;
}

class HtmlReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(chromium().empty()) << "no chromium on PATH: run scripts/deps.sh, which installs Debian's chromium";
  }
  const proc::temp_dir scratch_{"html_report_test"};
};

TEST_F(HtmlReport, ChromiumShowsTheGridItsMarksAndTheLinks) {
  const fs::path dir = scratch_.path, tasks = dir / "tasks", report = dir / "report";
  fs::create_directories(tasks);
  fs::copy(fs::path(FIXTURE_TASKS_DIR) / "fixture_tokens", tasks / "fixture_tokens", fs::copy_options::recursive);
  // The wrong solution listed as accepted: its WAs are then unexpected.
  std::string manifest = slurp_file(tasks / "fixture_tokens" / "task.txt");
  const std::string wrong = "wrong WA fixture_tokens_lines\n";
  ASSERT_NE(manifest.find(wrong), std::string::npos);
  manifest.replace(manifest.find(wrong), wrong.size(), "program fixture_tokens_lines\n");
  std::ofstream(tasks / "fixture_tokens" / "task.txt") << manifest;
  // In a sandbox where the kernel gives one, and the page says which.
  const bool sandboxed = sandbox_refusal().empty();
  std::vector<std::string> args = {"--tasks", tasks.string(), "--report", report.string(), "--no-cache", "--jobs", "2",
                                   "--no-build"};
  if (!sandboxed) args.push_back("--no-sandbox");
  const run_result run = run_program(program_path("runner"), args);
  ASSERT_EQ(run.exit_code, 1) << run.out << run.err;

  const run_result page = open_page(dir, {"--dump-dom"}, report / "fixture_tokens.html");
  ASSERT_EQ(page.exit_code, 0) << page.err;
  const std::string& dom = page.out;
  const std::vector<cell> cells = grid_cells(dom);
  ASSERT_EQ(cells.size(), 8u) << dom;
  for (const cell& c : cells) {
    SCOPED_TRACE(c.test + " " + c.program);
    // The lines counted fall short of the tokens on every test but 02, of one value.
    const bool wrong_answer = c.program == "fixture_tokens_lines" && c.test != "02";
    EXPECT_EQ(c.verdict, wrong_answer ? "WA" : "OK");
    EXPECT_NE(c.classes.find("v-" + c.verdict), std::string::npos);
    EXPECT_NE(c.text.find("<b>" + c.verdict + "</b>"), std::string::npos) << c.text;
    EXPECT_EQ(c.unexpected, wrong_answer);
    EXPECT_EQ(c.classes.find("unexpected") != std::string::npos, wrong_answer);
    EXPECT_EQ(c.text.find("<span class=\"mark\"") != std::string::npos, wrong_answer) << c.text;
    // A wrong answer names its first differing line; the others give their share of the limit.
    EXPECT_NE(c.text.find(wrong_answer ? "line 1" : "% of the limit"), std::string::npos) << c.text;
  }
  EXPECT_NE(dom.find("<h2 id=\"unexpected\">"), std::string::npos);
  EXPECT_NE(dom.find("<a id=\"overview-link\" href=\"index.html\">"), std::string::npos);
  EXPECT_NE(dom.find("<figure data-program=\"fixture_tokens\"><svg"), std::string::npos);
  EXPECT_NE(dom.find("<span id=\"jobs\">2</span>"), std::string::npos);
  EXPECT_NE(dom.find("--no-cache --jobs 2"), std::string::npos);
  EXPECT_NE(dom.find(sandboxed ? "<p id=\"sandbox\">Every run was made in a sandbox.</p>"
                               : "<p id=\"sandbox\">8 of 8 runs of fixture_tokens ran without a sandbox (--no-sandbox).</p>"),
            std::string::npos);

  const run_result index = open_page(dir, {"--dump-dom"}, report / "index.html");
  ASSERT_EQ(index.exit_code, 0) << index.err;
  const std::size_t anchor = index.out.find("\">fixture_tokens</a>");
  ASSERT_NE(anchor, std::string::npos) << index.out;
  const std::size_t link = index.out.rfind("<a href=\"", anchor);
  ASSERT_NE(link, std::string::npos) << index.out;
  const std::string href = index.out.substr(link + 9, anchor - link - 9);
  EXPECT_EQ(href, "fixture_tokens.html");
  EXPECT_TRUE(fs::exists(report / href));
  EXPECT_NE(index.out.find("<tr data-task=\"fixture_tokens\" data-program=\"fixture_tokens_lines\" class=\"unexpected\" "
                           "data-unexpected=\"3\">"),
            std::string::npos)
      << index.out;
  EXPECT_NE(index.out.find("<tr data-task=\"fixture_tokens\" data-program=\"fixture_tokens\">"), std::string::npos);

  const fs::path shot = dir / "shot.png";
  const run_result shown =
      open_page(dir, {"--screenshot=" + shot.string(), "--window-size=1200,1400", "--hide-scrollbars"},
                report / "fixture_tokens.html");
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const image img = decode_png(slurp_file(shot));
  EXPECT_EQ(img.width, 1200u);
  EXPECT_EQ(img.height, 1400u);
  const std::set<std::uint32_t> colours(img.pixels.begin(), img.pixels.end());
  EXPECT_GT(colours.size(), 1u);
  // The OK and WA cells' backgrounds (the page's CSS: v-OK, v-WA).
  EXPECT_TRUE(colours.count(0xcdebd3)) << colours.size() << " colours";
  EXPECT_TRUE(colours.count(0xf6c6c6)) << colours.size() << " colours";
}

}  // namespace
