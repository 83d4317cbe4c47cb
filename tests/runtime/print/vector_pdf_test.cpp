// The graphics screen as PDF, read back with the poppler tools: its texts
// are text where the screen has them, and its ink lies where the
// framebuffer's lit pixels are.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "runtime/files/support.h"
#include "runtime/graphics.h"
#include "runtime/graphics_recording.h"
#include "runtime/runtime.h"
#include "runtime/vector/scene.h"
#include "runtime/vector/vector_export.h"
#include "support/pdf_probe.h"
#include "support/vector_drawing.h"

namespace {

using namespace qc::testing;

constexpr double pointsPerMillimetre = 72 / 25.4;

struct VectorPdf : ::testing::TestWithParam<int> {
  TempDir tmp;
  rt::Runtime rt;
  rt::DisplayList list;
  std::string pdf;  // the file

  void SetUp() override {
    rt.graphics.recording = &list;
    drawSampleChart(rt, GetParam());
    std::string bytes, problem;
    ASSERT_TRUE(rt::vector::renderPdf(list, {}, {}, bytes, problem)) << problem;
    pdf = (tmp.path() / "chart.pdf").string();
    std::ofstream(pdf, std::ios::binary) << bytes;
  }

  // Whether pixel (x, y) lies in a text cell that shows a character.
  bool inText(int x, int y) const {
    const rt::TextCell* c = list.cell(y / list.cellHeight + 1, x / list.cellWidth + 1);
    return c != nullptr && !rt::vector::blankCharacter(c->ch);
  }
};

TEST_P(VectorPdf, TheTextsAreTextOnTheirCells) {
  const std::string layout = runCommand({"pdftotext", "-layout", pdf, "-"}).out;
  for (const char* text : {"P-CHART", "±3 SIGMA <&>", "UCL", "LEGEND", "SAMPLE"})
    EXPECT_NE(layout.find(text), std::string::npos) << text << " in\n" << layout;

  // P-CHART: columns 30 to 36 of row 2, on a page of 80 by 25 cells.
  const std::string boxes = runCommand({"pdftotext", "-bbox", pdf, "-"}).out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(boxes, m,
                                std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                           "yMax=\"([0-9.]+)\">P-CHART<")));
  const double cw = 160.0 / 80 * pointsPerMillimetre;
  const double rowTop = 1 * list.cellHeight * 120.0 / list.height * pointsPerMillimetre;
  const double rowHeight = list.cellHeight * 120.0 / list.height * pointsPerMillimetre;
  EXPECT_NEAR(std::stod(m[1]), 29 * cw, 0.5);
  EXPECT_NEAR(std::stod(m[3]), 36 * cw, 0.5);
  EXPECT_GE(std::stod(m[2]), rowTop - 0.5);
  EXPECT_LE(std::stod(m[4]), rowTop + rowHeight + 0.5);
}

TEST_P(VectorPdf, OnTheScreensPixelGridItsInkCoversTheLitPixels) {
  const int w = list.width, h = list.height;
  const PageImage page = renderPdfPageTo(pdf, 1, w, h);
  ASSERT_EQ(page.width, w);
  ASSERT_EQ(page.height, h);
  auto near = [&](int x, int y, auto&& test) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && test(nx, ny)) return true;
      }
    return false;
  };
  auto ink = [&](int x, int y) { return page.at(x, y) < 192; };
  auto lit = [&](int x, int y) { return rt.graphics.pixel(x, y); };
  // The lines, boxes and points: texts are texts in another face.
  int litPixels = 0, covered = 0, inked = 0, onLit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (inText(x, y)) continue;
      if (lit(x, y)) {
        ++litPixels;
        covered += near(x, y, ink);
      }
      if (page.at(x, y) < 128) {
        ++inked;
        onLit += near(x, y, lit);
      }
    }
  // A stroke stays within its pixels and half a pixel beyond; the slack is
  // for the rasteriser's rounding at the edges only (a dashed line drawn
  // solid already leaves 3 % of the ink off the lit pixels).
  ASSERT_GT(litPixels, 1000);
  EXPECT_GE(covered, litPixels * 99 / 100) << covered << " of " << litPixels << " lit pixels have ink";
  ASSERT_GT(inked, 500);
  EXPECT_GE(onLit, inked * 99 / 100) << onLit << " of " << inked << " inked pixels are by lit ones";
}

INSTANTIATE_TEST_SUITE_P(Modes, VectorPdf, ::testing::Values(2, 3));

}  // namespace
