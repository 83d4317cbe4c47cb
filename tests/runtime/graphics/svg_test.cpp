// The graphics screen as SVG: texts as <text> on their cells, one element
// per line, boxes as rectangles, on a page the screen fills.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "runtime/graphics.h"
#include "runtime/graphics_recording.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "runtime/vector/vector_export.h"
#include "support/run_command.h"
#include "support/vector_drawing.h"

namespace {

using rt::vector::renderSvg;

// Every element of the given name, whole, in document order.
std::vector<std::string> elements(const std::string& svg, const std::string& name) {
  std::vector<std::string> out;
  // The space or > after the name keeps a longer element name that merely begins with it from
  // matching. The match runs to the end of the line, so it is a whole element only as long as the
  // document puts one element on a line.
  const std::regex re("<" + name + "[ >][^\n]*");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// Each text as x, y and its content.
std::vector<std::string> texts(const std::string& svg) {
  std::vector<std::string> out;
  // The x and y attributes must come first and in this order; others may follow. The content is
  // returned with its escapes, so expected values have to be written escaped as well.
  const std::regex re("<text x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str() + "," + (*it)[2].str() + " " + (*it)[3].str());
  return out;
}

struct SvgTest : ::testing::Test {
  rt::Runtime rt;
  rt::DisplayList list;
  // The drawing calls that follow are recorded in list, which renderSvg reads. A new fixture is
  // built for each test, so no picture carries over.
  void SetUp() override { rt.graphics.recording = &list; }
};

TEST_F(SvgTest, TextsSitOnTheirCellsAndEveryStepIsOneElement) {
  rt::screenMode(rt, 2);  // 0.25 mm by 0.6 mm pixels, cells of 2 by 4.8 mm
  rt::printAt(rt, 5, 22, "P-CHART");
  // The two blanks split this into two texts. The second starts nine cells on, at column 51, so
  // its x is 50 * 2 = 100 mm.
  rt::printAt(rt, 7, 42, "UCL=1.5  <&>");
  // 0xF1 is the plus-minus sign of code page 437, in a literal of its own because the hex escape
  // would otherwise take in the 3. The text is 8 characters but 9 bytes of UTF-8; the textLength
  // of 16 checked below is 8 cells of 2 mm, so characters are counted, not bytes.
  rt::printAt(rt, 7, 60, std::string("\xF1") + "3 SIGMA");
  rt::line(rt, 10, 100, 300, 100);
  // The style is four pixels on and four off, twice over, which at 0.25 mm a pixel gives dashes
  // and gaps of 1 mm.
  rt::line(rt, 10, 120, 300, 120, 1, rt::LineKind::Line, 0xF0F0);
  // On a slope the half step is half a pixel in x but only 0.5 * 50 / 90 of a pixel in y, about
  // 0.167 mm, so y1 is 10.5 * 0.6 - 0.167 = 6.133.
  rt::line(rt, 10, 10, 100, 60);
  rt::drawMarker(rt, "BM400,20 R10 D10");
  rt::line(rt, 400, 100, 500, 150, 1, rt::LineKind::Box);
  rt::line(rt, 520, 100, 530, 110, 1, rt::LineKind::FilledBox);
  rt::pset(rt, 600, 50);
  const std::string svg = renderSvg(list, {}, {{100, 60}});

  // Left edge of the first cell and the baseline, 0.8 of a cell below its top.
  EXPECT_EQ(texts(svg), (std::vector<std::string>{"42,23.04 P-CHART", "82,32.64 UCL=1.5", "100,32.64 &lt;&amp;&gt;",
                                                  "118,32.64 ±3 SIGMA"}));
  EXPECT_NE(svg.find("textLength=\"16\""), std::string::npos) << "a run is pinned to its cells";
  // Lines reach half a pixel step past their end pixels' centres.
  EXPECT_EQ(elements(svg, "line"),
            (std::vector<std::string>{
                "<line x1=\"2.5\" y1=\"60.3\" x2=\"75.25\" y2=\"60.3\"/>",
                "<line x1=\"2.5\" y1=\"72.3\" x2=\"75.25\" y2=\"72.3\" stroke-dasharray=\"1 1 1 1\"/>",
                "<line x1=\"2.5\" y1=\"6.133\" x2=\"25.25\" y2=\"36.467\"/>",
                "<line x1=\"100\" y1=\"12.3\" x2=\"102.75\" y2=\"12.3\"/>",
                "<line x1=\"102.625\" y1=\"12\" x2=\"102.625\" y2=\"18.6\"/>",
            }));
  // An outlined box runs through pixel centres: x is 400.5 * 0.25 = 100.125 and the width 100
  // steps, 25 mm. A filled box covers whole pixels, so 520 to 530 is 11 pixels or 2.75 mm wide.
  // The single point comes out as a filled rectangle of one pixel.
  EXPECT_EQ(elements(svg, "rect"),
            (std::vector<std::string>{
                "<rect width=\"160\" height=\"120\" fill=\"#fff\"/>",  // the paper
                "<rect x=\"100.125\" y=\"60.3\" width=\"25\" height=\"30\"/>",
                "<rect x=\"130\" y=\"60\" width=\"2.75\" height=\"6.6\" fill=\"#000\" stroke=\"none\"/>",
                "<rect x=\"150\" y=\"30\" width=\"0.25\" height=\"0.6\" fill=\"#000\" stroke=\"none\"/>",
            }));
  // A mark is given in pixels and centred on its pixel: 100.5 * 0.25 = 25.125 and 60.5 * 0.6 =
  // 36.3.
  EXPECT_EQ(
      elements(svg, "circle"),
      std::vector<std::string>{"<circle cx=\"25.125\" cy=\"36.3\" r=\"1.6\" stroke=\"#c00\" stroke-width=\"0.375\"/>"});
}

TEST_F(SvgTest, ALabelOverALineClearsItsCellsAndALineOverALabelComesAfterIt) {
  rt::screenMode(rt, 2);
  rt::printAt(rt, 2, 1, "UNDER");   // pixels 0 .. 39 of rows 8 .. 15
  rt::line(rt, 0, 12, 200, 12);     // over UNDER
  rt::printAt(rt, 2, 20, "OVER");   // over the line: its cells cleared first
  rt::printAt(rt, 10, 1, "ALONE");  // nothing under it: no clearing
  const std::vector<std::string> order = [&] {
    std::vector<std::string> out;
    const std::regex re("<(text|line|rect)[^>]*>([^<\n]*)");
    // The document needs a name of its own, since the iterator and its matches refer into the
    // string.
    const std::string svg = renderSvg(list);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
      out.push_back((*it)[1].str() + ((*it)[2].length() ? " " + (*it)[2].str() : ""));
    return out;
  }();
  EXPECT_EQ(order, (std::vector<std::string>{"rect", "text UNDER", "line", "rect", "text OVER", "text ALONE"}));
  const std::string svg = renderSvg(list);
  // OVER starts at column 20 of the second row: 19 * 2 = 38 mm across, 4.8 mm down, and four cells
  // or 8 mm wide.
  EXPECT_NE(svg.find("<rect x=\"38\" y=\"4.8\" width=\"8\" height=\"4.8\" fill=\"#fff\" stroke=\"none\"/>"),
            std::string::npos);
}

TEST_F(SvgTest, EitherScreenFillsThePage) {
  struct Case {
    int mode;
    rt::vector::VectorPage page;
    int x1, y1, x2, y2;
    std::string expected;
  };
  // The scale is the page size divided by the pixels of the mode. With 720 by 348 pixels on 160 by
  // 120 mm, row 347 lies at 347.5 * 120 / 348 = 119.828. The last case is drawn right to left and
  // must still reach both edges.
  const std::vector<Case> cases = {
      {3, {}, 0, 347, 719, 347, "<line x1=\"0\" y1=\"119.828\" x2=\"160\" y2=\"119.828\"/>"},
      {3, {}, 0, 0, 0, 347, "<line x1=\"0.111\" y1=\"0\" x2=\"0.111\" y2=\"120\"/>"},
      {2, {200, 100}, 0, 0, 639, 0, "<line x1=\"0\" y1=\"0.25\" x2=\"200\" y2=\"0.25\"/>"},
      {2, {-1, 0}, 639, 199, 0, 199, "<line x1=\"160\" y1=\"119.7\" x2=\"0\" y2=\"119.7\"/>"},  // the default page
  };
  for (const Case& c : cases) {
    // Exactly one line is expected after each pass, so setting the mode has to drop what was
    // recorded before, even when the mode stays the same as in the first two cases.
    rt::screenMode(rt, c.mode);
    rt::line(rt, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(elements(renderSvg(list, c.page), "line"), std::vector<std::string>{c.expected}) << c.expected;
  }
  rt::screenMode(rt, 0);
  EXPECT_EQ(elements(renderSvg(list), "rect").size(), 1u) << "text mode: the paper only";
}

TEST_F(SvgTest, TheSamePictureGivesTheSameWellFormedDocument) {
  qc::testing::drawSampleChart(rt, 3);
  const std::vector<rt::vector::VectorMark> marks = {{200, 150}, {420.5, 80}};
  const std::string svg = renderSvg(list, {}, marks);
  EXPECT_EQ(renderSvg(list, {}, marks), svg);
  const std::string path = "/tmp/qc-svg-" + std::to_string(::getpid()) + ".svg";
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // xmllint reads it.
  std::ofstream(path) << svg;
  const qc::testing::CommandResult check = qc::testing::runCommand({"xmllint", "--noout", path});
  std::filesystem::remove(path);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(elements(svg, "circle").size(), 2u);
}

}  // namespace
