// Pixel-exact drawing: lines and styles, boxes, viewport, world window,
// marker strings, text cells and mode selection.
#include "runtime/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/errors.h"
#include "runtime/font.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace {

// The pixels of a screen rectangle as rows of '#' (lit) and '.'.
std::vector<std::string> region(const rt::Graphics& g, int x, int y, int w, int h) {
  std::vector<std::string> rows;
  for (int r = 0; r < h; ++r) {
    std::string row;
    for (int c = 0; c < w; ++c) row += g.pixel(x + c, y + r) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

int litCount(const rt::Graphics& g) {
  int n = 0;
  for (auto p : g.pixels) n += p;
  return n;
}

struct GraphicsTest : ::testing::Test {
  rt::Runtime rt;
  rt::Graphics& g = rt.graphics;
  std::vector<int> errors;
  void SetUp() override {
    rt::installErrorHandler(rt, [this](rt::Runtime&, int number, int) {
      errors.push_back(number);
      return rt::ErrorAction::Resume;
    });
    rt::screenMode(rt, 2);
  }
};

TEST_F(GraphicsTest, LinesArePixelExactWithBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::string> expected;  // the rectangle from (0, 0)
  };
  const std::vector<Case> cases = {
      {1, 1, 5, 1, {"......", ".#####", "......"}},
      {5, 1, 1, 1, {"......", ".#####", "......"}},
      {2, 0, 2, 3, {"..#", "..#", "..#", "..#", "..."}},
      {0, 0, 3, 3, {"#...", ".#..", "..#.", "...#"}},
      {3, 0, 0, 3, {"...#", "..#.", ".#..", "#..."}},
      {0, 0, 6, 2, {"##.....", "..###..", ".....##"}},
      {0, 0, 2, 6, {"#..", "#..", ".#.", ".#.", ".#.", "..#", "..#"}},
      {4, 4, 4, 4, {".....", ".....", ".....", ".....", "....#"}},
  };
  for (const Case& c : cases) {
    rt::screenMode(rt, 2);
    rt::line(rt, c.x1, c.y1, c.x2, c.y2);
    const int w = static_cast<int>(c.expected[0].size()), h = static_cast<int>(c.expected.size());
    EXPECT_EQ(region(g, 0, 0, w, h), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    int inside = 0;
    for (const auto& row : c.expected) inside += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(litCount(g), inside) << "pixels outside the expected rectangle";
    EXPECT_EQ(g.penX, c.x2);
    EXPECT_EQ(g.penY, c.y2);
  }
}

TEST_F(GraphicsTest, LineFromPenContinuesAndPointMovesThePen) {
  rt::pset(rt, 2, 2);
  rt::lineFromPen(rt, 5, 2);
  rt::lineFromPen(rt, 5, 4);
  EXPECT_EQ(region(g, 0, 0, 7, 6),
            (std::vector<std::string>{".......", ".......", "..####.", ".....#.", ".....#.", "......."}));
}

TEST_F(GraphicsTest, StyleRepeatsMostSignificantBitFirstAndLeavesGapsAlone) {
  rt::line(rt, 0, 0, 19, 0, 1, rt::LineKind::Line, 0xF0F0);
  EXPECT_EQ(region(g, 0, 0, 21, 1)[0], "####....####....####.");
  // Another pattern, so the bit order is not symmetric by accident.
  rt::line(rt, 0, 1, 17, 1, 1, rt::LineKind::Line, 0xC001);
  EXPECT_EQ(region(g, 0, 1, 18, 1)[0], "##.............###");
  // Erasing with a style clears only the pixels of the set bits.
  rt::line(rt, 0, 2, 15, 2);
  rt::line(rt, 0, 2, 15, 2, 0, rt::LineKind::Line, 0xF0F0);
  EXPECT_EQ(region(g, 0, 2, 16, 1)[0], "....####....####");
  // Vertical dashes run the same way down the line.
  rt::line(rt, 30, 0, 30, 9, 1, rt::LineKind::Line, 0xF0F0);
  std::string column;
  for (const auto& row : region(g, 30, 0, 1, 10)) column += row;
  EXPECT_EQ(column, "####....##");
}

TEST_F(GraphicsTest, BoxOutlineFilledBoxAndErasing) {
  rt::line(rt, 5, 3, 1, 1, 1, rt::LineKind::Box);
  const std::vector<std::string> outline = {".......", ".#####.", ".#...#.", ".#####.", "......."};
  EXPECT_EQ(region(g, 0, 0, 7, 5), outline);
  EXPECT_EQ(litCount(g), 12);
  EXPECT_EQ(g.penX, 1);
  EXPECT_EQ(g.penY, 1);

  rt::line(rt, 11, 1, 15, 3, 1, rt::LineKind::FilledBox, 0xF0F0);  // style ignored
  EXPECT_EQ(region(g, 10, 0, 7, 5), (std::vector<std::string>{".......", ".#####.", ".#####.", ".#####.", "......."}));

  rt::line(rt, 12, 2, 14, 2, 0, rt::LineKind::FilledBox);  // colour 0 erases
  EXPECT_EQ(region(g, 10, 0, 7, 5), (std::vector<std::string>{".......", ".#####.", ".#...#.", ".#####.", "......."}));
}

TEST_F(GraphicsTest, ViewportClipsAndMeasuresFromItsCorner) {
  rt::viewport(rt, 109, 59, 100, 50);  // corners in either order
  EXPECT_EQ(g.penX, 5);                // the pen starts at the centre of the viewport
  EXPECT_EQ(g.penY, 5);
  rt::pset(rt, 0, 0);
  EXPECT_TRUE(g.pixel(100, 50));
  rt::line(rt, -5, 5, 30, 5);
  rt::line(rt, 3, -100, 3, 100);
  rt::line(rt, -20, -20, 40, 40, 1, rt::LineKind::FilledBox);  // fills exactly the viewport
  EXPECT_EQ(litCount(g), 100);
  EXPECT_EQ(region(g, 99, 49, 12, 1)[0], "............");
  EXPECT_EQ(region(g, 99, 50, 12, 1)[0], ".##########.");
  EXPECT_EQ(region(g, 99, 60, 12, 1)[0], "............");

  rt::viewportReset(rt);
  rt::pset(rt, 0, 0);
  EXPECT_TRUE(g.pixel(0, 0));
  EXPECT_EQ(litCount(g), 101);
  EXPECT_TRUE(errors.empty());

  rt::viewport(rt, 600, 0, 640, 10);  // past the right edge
  EXPECT_EQ(errors, std::vector<int>{rt::err::illegalFunctionCall});
  EXPECT_FALSE(g.viewportSet);
}

TEST_F(GraphicsTest, WorldWindowMapsCornersAndCentreWithYUpwards) {
  struct Case {
    double x, y;
    int px, py;
  };
  // Whole screen: (x - 0) * 639 / 10 and (1 - y) * 199 / 1, halves to even.
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 199}, {10, 1, 639, 0}, {0, 1, 0, 0}, {10, 0, 639, 199}, {5, 0.5, 320, 100} /* 319.5 and 99.5 */}) {
    rt::screenMode(rt, 2);
    rt::window(rt, 10, 1, 0, 0);  // corners in either order
    rt::pset(rt, c.x, c.y);
    EXPECT_EQ(litCount(g), 1);
    EXPECT_TRUE(g.pixel(c.px, c.py)) << c.x << "," << c.y;
    EXPECT_EQ(g.penX, c.px);
    EXPECT_EQ(g.penY, c.py);
  }

  // Halves go to the even pixel, with and without a window.
  for (const Case& c : std::vector<Case>{{1, 395, 0, 2}, {3, 397, 2, 0}}) {
    rt::screenMode(rt, 2);
    rt::window(rt, 0, 0, 1278, 398);  // 0.5 pixel a unit across, (398 - y) / 2 down
    rt::pset(rt, c.x, c.y);
    EXPECT_TRUE(g.pixel(c.px, c.py)) << c.x << "," << c.y;
  }
  rt::screenMode(rt, 2);
  rt::pset(rt, 2.5, 3.5);
  EXPECT_TRUE(g.pixel(2, 4));

  // A window on a viewport, the geometry of the response plots:
  // 409 by 89 pixels for x -0.5 .. 50.5 and y -0.05 .. 1.05, eight pixels
  // a unit across and eighty a unit up.
  for (const Case& c : std::vector<Case>{
           {0, 0, 76, 84}, {50, 1, 476, 4}, {1, 0.5, 84, 44}, {-0.5, -0.05, 72, 88}, {50.5, 1.05, 480, 0}}) {
    rt::screenMode(rt, 2);
    rt::viewport(rt, 72, 0, 480, 88);
    rt::window(rt, -0.5, -0.05, 50.5, 1.05);
    rt::pset(rt, c.x, c.y);
    EXPECT_TRUE(g.pixel(c.px, c.py)) << c.x << "," << c.y;
    EXPECT_EQ(litCount(g), 1);
  }
  rt::line(rt, 0, 0, 50, 1, 1, rt::LineKind::Box);
  EXPECT_TRUE(g.pixel(76, 4) && g.pixel(476, 84) && g.pixel(276, 4) && g.pixel(76, 44));

  rt::windowReset(rt);
  rt::viewportReset(rt);
  rt::pset(rt, 3, 4);
  EXPECT_TRUE(g.pixel(3, 4));

  rt::window(rt, 1, 0, 1, 5);  // empty
  EXPECT_EQ(errors, std::vector<int>{rt::err::illegalFunctionCall});
  EXPECT_FALSE(g.windowSet);
}

TEST_F(GraphicsTest, MarkerOutlinesTheSquareAroundThePen) {
  const std::vector<std::string> square = {".....", ".###.", ".#.#.", ".###.", "....."};
  for (const char* marker : {"BE1 D2 L2 U2 R2", "be1d2l2u2r2", "BE1 Z9 D2 L2 U2 R2", "BH R2 D2 L2 U2",
                             "BM+1,-1 D2 L2 U2 R2", "BE1 ND2 D2 L2 U2 R2"}) {
    rt::screenMode(rt, 2);
    rt::pset(rt, 100, 50, 0);
    rt::drawMarker(rt, marker);
    EXPECT_EQ(region(g, 98, 48, 5, 5), square) << marker;
    EXPECT_EQ(litCount(g), 8) << marker;
  }
  // "BE1 D2 L2 U2 R2" ends at the square's top right corner.
  rt::screenMode(rt, 2);
  rt::pset(rt, 100, 50);
  rt::drawMarker(rt, "BE1 D2 L2 U2 R2");
  EXPECT_EQ(g.penX, 101);
  EXPECT_EQ(g.penY, 49);
  // F and G.
  rt::screenMode(rt, 2);
  rt::pset(rt, 10, 10, 0);
  rt::drawMarker(rt, "F2 G2");
  EXPECT_EQ(region(g, 8, 10, 5, 5), (std::vector<std::string>{"..#..", "...#.", "....#", "...#.", "..#.."}));
}

TEST_F(GraphicsTest, MarkerMovesInPixelsUnderAWindowAndIsClipped) {
  rt::viewport(rt, 72, 0, 480, 88);
  rt::window(rt, -0.5, -0.05, 50.5, 1.05);
  rt::pset(rt, 0, 0);  // screen pixel (76, 84)
  rt::drawMarker(rt, "BE1 D2 L2 U2 R2");
  rt::pset(rt, 0, 0);
  EXPECT_EQ(region(g, 74, 82, 5, 5), (std::vector<std::string>{".....", ".###.", ".###.", ".###.", "....."}));
  // At the viewport's corner only the part inside is drawn.
  rt::pset(rt, -0.5, -0.05, 0);  // screen pixel (72, 88)
  rt::drawMarker(rt, "BE1 D2 L2 U2 R2");
  EXPECT_EQ(region(g, 71, 87, 3, 3), (std::vector<std::string>{".##", "..#", "..."}));
  EXPECT_EQ(litCount(g), 9 + 3);
}

TEST_F(GraphicsTest, TextCellsAreDrawnIntoTheFramebuffer) {
  const std::vector<std::string> cgaA = {"..##....", ".####...", "##..##..", "##..##..",
                                         "######..", "##..##..", "##..##..", "........"};
  rt::line(rt, 0, 0, 639, 199, 1, rt::LineKind::FilledBox);
  rt::locate(rt, 3, 5);
  rt::print(rt, "A");
  EXPECT_EQ(region(g, 32, 16, 8, 8), cgaA);  // the rest of the cell is cleared
  EXPECT_EQ(region(g, 31, 15, 10, 1)[0], "##########");
  int glyphPixels = 0;
  for (const auto& row : cgaA) glyphPixels += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  EXPECT_EQ(litCount(g), 640 * 200 - 64 + glyphPixels);

  // Mode 3: the cell of row 25 runs past the 348 lines and is clipped.
  rt::screenMode(rt, 3);
  rt::locate(rt, 25, 80);
  rt::print(rt, rt::chr(219));  // full block
  const int x0 = 79 * 9;
  for (int y = 336; y < 348; ++y) EXPECT_EQ(region(g, x0, y, 9, 1)[0], "#########") << y;
  EXPECT_EQ(litCount(g), 9 * 12);

  // Mode 2: row 25 is the last eight lines of the screen.
  rt::screenMode(rt, 2);
  rt::locate(rt, 25, 1);
  rt::print(rt, rt::chr(219));
  EXPECT_EQ(region(g, 0, 192, 9, 8), std::vector<std::string>(8, "########."));
}

// Ending the line on row 25 scrolls the whole graphics screen one text row:
// the picture moves up with the text instead of being lost.
TEST_F(GraphicsTest, ScrollingMovesThePictureUpOneTextRow) {
  for (int mode : {2, 3}) {
    rt::screenMode(rt, mode);
    const int ch = g.cellHeight;
    rt::line(rt, 0, 100, 639, 100);
    rt::locate(rt, 3, 1);
    rt::print(rt, rt::chr(219));
    rt::locate(rt, 25, 1);
    rt::printLine(rt, "X");
    EXPECT_EQ(region(g, 0, 100 - ch, 640, 1)[0], std::string(640, '#')) << mode;
    EXPECT_EQ(region(g, 0, 100, 640, 1)[0], std::string(640, '.')) << mode;
    EXPECT_EQ(region(g, 0, ch, 8, 1)[0], "########") << mode;  // the block of row 3, now on row 2
    EXPECT_EQ(region(g, 0, 2 * ch, 8, 1)[0], "........") << mode;
    EXPECT_EQ(rt.screen.text(24, 1, 1), "X");
    for (int y = 24 * ch; y < g.height; ++y)  // the new row 25 is blank
      EXPECT_EQ(region(g, 0, y, g.width, 1)[0], std::string(static_cast<std::size_t>(g.width), '.'))
          << mode << " " << y;
  }
}

TEST_F(GraphicsTest, ModeSelectionClearsEverything) {
  rt::color(rt, 10, 0);
  rt::print(rt, "HELLO");
  rt::viewport(rt, 10, 10, 20, 20);
  rt::window(rt, 0, 0, 1, 1);
  rt::line(rt, 0, 0, 1, 1, 1, rt::LineKind::FilledBox);
  rt::screenMode(rt, 3);
  EXPECT_EQ(g.width, 720);
  EXPECT_EQ(g.height, 348);
  EXPECT_EQ(g.cellWidth, 9);
  EXPECT_EQ(g.cellHeight, 14);
  EXPECT_EQ(litCount(g), 0);
  EXPECT_FALSE(g.viewportSet || g.windowSet);
  EXPECT_EQ(rt.screen.text(1), std::string(80, ' '));
  EXPECT_EQ(rt.screen.row, 1);
  EXPECT_EQ(rt.screen.col, 1);
  EXPECT_FALSE(rt.screen.cursorVisible);
  rt::pset(rt, 0, 0);
  EXPECT_TRUE(g.pixel(0, 0));

  rt::screenMode(rt, 0);
  EXPECT_EQ(g.width, 0);
  EXPECT_TRUE(g.pixels.empty());
  EXPECT_TRUE(errors.empty());
  rt::screenMode(rt, 1);
  EXPECT_EQ(errors, std::vector<int>{rt::err::illegalFunctionCall});
  EXPECT_EQ(g.mode, 0);
}

TEST_F(GraphicsTest, TextModeShowsTheCursorAsLastAskedFor) {
  // Asked for in text mode, then perhaps asked again while drawing.
  enum class During { Nothing, ShowCursor, HideCursor, LocateShown, LocateHidden };
  struct Case {
    int mode;
    bool before;
    During during;
    bool after;
  };
  const std::vector<Case> cases = {
      {2, true, During::Nothing, true},       {3, true, During::Nothing, true},
      {2, false, During::Nothing, false},     {3, true, During::HideCursor, false},
      {2, false, During::ShowCursor, true},   {3, false, During::LocateShown, true},
      {2, true, During::LocateHidden, false},
  };
  for (const auto& c : cases) {
    rt::screenMode(rt, 0);
    rt::locate(rt, 5, 10, c.before, 6, 7);
    rt::screenMode(rt, c.mode);
    switch (c.during) {
      case During::Nothing: break;
      case During::ShowCursor: rt::showCursor(rt, true); break;
      case During::HideCursor: rt::showCursor(rt, false); break;
      case During::LocateShown: rt::locate(rt, 2, 2, true); break;
      case During::LocateHidden: rt::locate(rt, 2, 2, false); break;
    }
    EXPECT_FALSE(rt.screen.cursorVisible) << c.mode;
    rt::screenMode(rt, 0);
    EXPECT_EQ(rt.screen.cursorVisible, c.after) << c.mode << " " << c.before;
    EXPECT_EQ(rt.screen.scanStart, 6);
    EXPECT_EQ(rt.screen.scanEnd, 7);
  }
}

TEST_F(GraphicsTest, DrawingFailuresGoToTheHandler) {
  rt::screenMode(rt, 0);
  rt::line(rt, 0, 0, 5, 5);
  rt::drawMarker(rt, "R5");
  rt::pset(rt, 1, 1);
  EXPECT_EQ(errors, (std::vector<int>{5, 5, 5}));

  // A retry after the handler has put the screen right draws the line.
  errors.clear();
  rt::installErrorHandler(rt, [this](rt::Runtime& r, int number, int) {
    errors.push_back(number);
    rt::screenMode(r, 2);
    return rt::ErrorAction::Retry;
  });
  rt::line(rt, 0, 0, 5, 0);
  EXPECT_EQ(errors, std::vector<int>{rt::err::illegalFunctionCall});
  EXPECT_EQ(region(g, 0, 0, 7, 1)[0], "######.");

  // Points that do not map to a pixel number: nothing drawn, the pen stays.
  errors.clear();
  rt::installErrorHandler(rt, [this](rt::Runtime&, int number, int) {
    errors.push_back(number);
    return rt::ErrorAction::Resume;
  });
  rt::line(rt, 0, 0, 1e9, 3);
  rt::window(rt, 0, 0, 1e-300, 1);
  rt::pset(rt, 1, 0.5);
  rt::pset(rt, std::nan(""), 0);
  EXPECT_EQ(errors, (std::vector<int>{6, 6, 6}));
  EXPECT_EQ(litCount(g), 6);
  EXPECT_EQ(g.penX, 5);
}

}  // namespace
