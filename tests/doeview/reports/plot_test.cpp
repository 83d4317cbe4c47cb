// The response plots on both graphics screens. Pixels are worked out from
// the viewport (text columns 10 to 61, rows 1 to 12 of the mode's cell) and
// the window -0.5 .. 50.5 by -0.05 .. 1.05, mapped as runtime/graphics.h
// describes: px = round((x + 0.5) * (W - 1) / 51), py = round((1.05 - y) *
// (H - 1) / 1.1), halves to even. Averages 12.3 to 47.9 give the scale 10 to
// 60 in steps of 10, so an average v sits at y = (v - 10) / 50.
#include <gtest/gtest.h>

#include "doeview/reports/response_plot.h"
#include "runtime/graphics.h"
#include "tests/doeview/reports/reports_fixture.h"

namespace doeview::testing {
namespace {

struct Geometry {
  int mode;
  int left, right, top, bottom;  // the box (0, 0)-(50, 1)
  int gridRow;                   // y = 0.2
  int x1, x2, y;                 // factor 1: levels 1 and 2 at 35 (y = 0.5)
  int markX, markY;              // factor 2, level 2 (47.9)
};

// Mode 2: viewport x 72 .. 480 (W 409), y 0 .. 88 (H 89): px = (x + 0.5) * 8,
// py = (1.05 - y) * 80. Mode 3: x 81 .. 540 (W 460), y 0 .. 154 (H 155):
// px = (x + 0.5) * 9, py = (1.05 - y) * 140.
const Geometry geometries[] = {
    {2, 76, 476, 4, 84, 68, 84, 92, 44, 132, 23},
    {3, 85, 535, 7, 147, 119, 95, 103, 77, 149, 41},
};

class PlotTest : public ReportsTest, public ::testing::WithParamInterface<Geometry> {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    useFactors(2);
    setLevels(2, 3);
    average(1, 1, 35);
    average(1, 2, 35);
    average(2, 1, 12.3f);
    average(2, 2, 47.9f);
    average(2, 3, 30);
    st.graphicsMode = GetParam().mode;
    // A cell size handed over that is not the mode's: the mode's cell counts.
    st.block.charWidth = 8;
    st.block.charHeight = GetParam().mode == 2 ? 14 : 8;
  }
  bool lit(int x, int y) const { return rt.graphics.pixel(x, y); }
  void expectMarker(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) EXPECT_TRUE(lit(x + dx, y + dy)) << x + dx << "," << y + dy;
  }
};

TEST_P(PlotTest, BoxGridMarkersAndSegments) {
  const Geometry g = GetParam();
  run("", [&] { runResponsePlots(st); });
  ASSERT_EQ(rt.graphics.mode, g.mode);
  EXPECT_FALSE(rt.screen.cursorVisible);
  for (int x : {g.left, g.right})
    for (int y : {g.top, g.bottom}) EXPECT_TRUE(lit(x, y)) << x << "," << y;
  EXPECT_FALSE(lit(g.left - 1, g.top));
  EXPECT_FALSE(lit(g.left, g.top - 1));
  EXPECT_FALSE(lit(g.right + 1, g.bottom));
  EXPECT_TRUE(lit(300, g.gridRow));
  EXPECT_FALSE(lit(300, g.gridRow - 1));
  EXPECT_FALSE(lit(300, g.gridRow + 1));
  expectMarker(g.x1, g.y);
  expectMarker(g.x2, g.y);
  expectMarker(g.markX, g.markY);
  // The segment between the two levels of factor 1, and nothing beyond.
  const int middle = (g.x1 + g.x2) / 2;
  EXPECT_TRUE(lit(middle, g.y));
  EXPECT_FALSE(lit(middle, g.y - 1));
  EXPECT_FALSE(lit(middle, g.y + 1));
  EXPECT_FALSE(lit(g.x1 - 2, g.y));
  EXPECT_FALSE(lit(g.x2 + 2, g.y));
}

TEST_P(PlotTest, LabelsPanelAndSetupTable) {
  run("", [&] { runResponsePlots(st); });
  EXPECT_EQ(text(1, 2, 3), " 60");
  EXPECT_EQ(text(9, 2, 3), " 20");
  EXPECT_EQ(text(11, 2, 3), " 10");
  EXPECT_EQ(text(12, 2, 8), "Source →");
  EXPECT_EQ(text(12, 11, 1), "1");
  EXPECT_EQ(text(12, 16, 1), "2");
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(text(r, 61, 1), "║");
  EXPECT_EQ(text(13),
            std::string("════════════════════════════════════════════════════════════╩") + "═══════════════════");
  EXPECT_EQ(text(1, 63, 14), "Experiment ID:");
  EXPECT_EQ(text(2, 64, 5), "EXP-7");
  EXPECT_EQ(text(4, 64, 8), "STRENGTH");
  EXPECT_EQ(text(6, 64, 3), "PSI");
  EXPECT_EQ(text(12, 63, 10), "<ESC> Exit");
  EXPECT_EQ(text(14, 5, 70), "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4");
  EXPECT_EQ(text(16, 5, 16), " 1   TEMPERATURE");
  EXPECT_EQ(text(16, 32, 16), "LOW         HIGH");
  EXPECT_EQ(text(17, 32, 28), "L2.1        L2.2        L2.3");
  EXPECT_TRUE(blank(18, 1, 80));
}

TEST_P(PlotTest, EscReturnsToTextMode) {
  const auto outcome = run("{ESC}", [&] { runResponsePlots(st); });
  EXPECT_FALSE(outcome.scriptEnded);
  EXPECT_EQ(rt.graphics.mode, 0);
  EXPECT_FALSE(rt.screen.cursorVisible);
}

TEST_P(PlotTest, PrintedPlotsCopyTheScreenAndRestoreThePanel) {
  st.criterion = 3;
  run("{F10}", [&] { runResponsePlots(st); });
  const std::string expected = banner("RESPONSE PLOTS") + crlf() + header() + crlf() +
                               crlf("  UNITS OF AVERAGES: DECIBEL") + crlf() + crlf("[screen copy ]") + rule('-') +
                               "\f";
  EXPECT_EQ(rt.printer.bytes, expected);
  EXPECT_EQ(rt.printer.screenCopies, 1);
  EXPECT_EQ(text(1, 63, 14), "Experiment ID:");
  EXPECT_EQ(text(6, 64, 7), "DECIBEL");
  EXPECT_EQ(text(11, 63, 14), "<F10> Hardcopy");
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, PlotTest, ::testing::ValuesIn(geometries),
                         [](const ::testing::TestParamInfo<Geometry>& p) {
                           return "Mode" + std::to_string(p.param.mode);
                         });

}  // namespace
}  // namespace doeview::testing
