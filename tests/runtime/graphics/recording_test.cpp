// The display list beside the framebuffer: what it holds must draw the same
// pixels again, and recording must not change the framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/graphics.h"
#include "runtime/graphics_recording.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "support/vector_drawing.h"

namespace {

using rt::DrawKind;
using rt::DrawOp;

// Draws the list on a fresh screen of its mode with plain pixel
// coordinates, each text cell written after the ops it follows.
std::vector<std::uint8_t> replay(const rt::DisplayList& list) {
  rt::Runtime out;
  rt::screenMode(out, list.mode);
  std::vector<rt::TextCell> cells = list.cells;
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.after < b.after; });
  std::size_t next = 0;
  for (std::size_t i = 0; i <= list.ops.size(); ++i) {
    for (; next < cells.size() && cells[next].after == i; ++next)
      rt::printAt(out, cells[next].row, cells[next].col, rt::chr(cells[next].ch));
    if (i == list.ops.size()) break;
    const DrawOp& op = list.ops[i];
    switch (op.kind) {
      case DrawKind::Line: rt::line(out, op.x1, op.y1, op.x2, op.y2, op.colour, rt::LineKind::Line, op.style); break;
      case DrawKind::Box: rt::line(out, op.x1, op.y1, op.x2, op.y2, op.colour, rt::LineKind::Box, op.style); break;
      case DrawKind::FilledBox: rt::line(out, op.x1, op.y1, op.x2, op.y2, op.colour, rt::LineKind::FilledBox); break;
      case DrawKind::Pixel: rt::pset(out, op.x1, op.y1, op.colour); break;
    }
  }
  return out.graphics.pixels;
}

// How many pixels two framebuffers of one mode differ in.
int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Steps whose lines are level, upright or at 45 degrees, which a recorded
// part of a line draws pixel for pixel as the whole line did.
void drawExactSteps(rt::Runtime& rt) {
  rt::printAt(rt, 3, 5, "HELLO");
  rt::viewport(rt, 40, 16, 300, 120);
  rt::window(rt, 0, 0, 260, 104);                                 // one pixel per unit, y upwards
  rt::line(rt, -33, 60, 300, 60, 1, rt::LineKind::Line, 0xFF18);  // cut at both sides, dashed
  rt::line(rt, 10, -10, 10, 200);
  rt::line(rt, -20, -20, 150, 150, 1, rt::LineKind::Line, 0xE4B8);
  rt::line(rt, 200, 20, 320, 80, 1, rt::LineKind::Box);  // cut: its sides remain
  rt::line(rt, 20, 20, 60, 40, 1, rt::LineKind::Box, 0xFF00);
  rt::line(rt, 240, 90, 280, 130, 1, rt::LineKind::FilledBox);
  rt::line(rt, 100, 30, 120, 50, 0, rt::LineKind::FilledBox);  // clears part of the dashed diagonal
  rt::pset(rt, 30, 30);
  rt::pset(rt, 270, 30);  // outside: nothing drawn
  rt::viewportReset(rt);
  rt::windowReset(rt);
  rt::drawMarker(rt, "BM400,150 R20 D10 C0 L5 C1 H3");
  rt::printAt(rt, 8, 10, "OVER");  // written over the dashed line
  rt::line(rt, 0, 20, 100, 20);    // drawn over HELLO
  rt::printAt(rt, 3, 7, "X");      // HELLO becomes HEXLO
}

struct RecordingTest : ::testing::Test {
  rt::Runtime rt;
  rt::DisplayList list;
  void SetUp() override { rt.graphics.recording = &list; }
};

TEST_F(RecordingTest, TheListDrawsTheFramebufferAgainAndRecordingChangesNoPixel) {
  rt::screenMode(rt, 2);
  drawExactSteps(rt);
  EXPECT_EQ(differing(replay(list), rt.graphics.pixels), 0);
  rt::Runtime plain;
  rt::screenMode(plain, 2);
  drawExactSteps(plain);
  EXPECT_EQ(differing(plain.graphics.pixels, rt.graphics.pixels), 0);

  // The whole sample chart, lines of any slope included, changes no pixel either.
  qc::testing::drawSampleChart(rt, 3);
  qc::testing::drawSampleChart(plain, 3);
  EXPECT_EQ(differing(plain.graphics.pixels, rt.graphics.pixels), 0);
}

TEST_F(RecordingTest, StepsAreRecordedInScreenPixelsAfterWindowViewportAndClipping) {
  rt::screenMode(rt, 2);
  rt::viewport(rt, 100, 50, 199, 99);
  rt::window(rt, 0, 0, 99, 49);
  // Viewport pixel (x, 49 - y); the line runs from screen x 90, its pixel 10
  // is the first inside and pixel 59 the last drawn one.
  rt::line(rt, -10, 10, 50, 10, 1, rt::LineKind::Line, 0xF0F0);
  rt::line(rt, 90, 40, 120, 60, 1, rt::LineKind::FilledBox);
  rt::line(rt, 10, 10, 20, 30, 0, rt::LineKind::Box, 0xAAAA);
  rt::pset(rt, 5, 5);
  rt::pset(rt, -1, 5);
  const std::vector<DrawOp> expected = {
      {DrawKind::Line, 100, 89, 149, 89, 1, 0xC3C3},  // the style seen from pixel 10 on
      {DrawKind::FilledBox, 190, 50, 199, 59, 1, 0xFFFF},
      {DrawKind::Box, 110, 89, 120, 69, 0, 0xAAAA},
      {DrawKind::Pixel, 105, 94, 105, 94, 1, 0xFFFF},
  };
  EXPECT_EQ(list.ops, expected);

  // A line of any slope cut by the viewport keeps its first and last pixel
  // inside.
  list.ops.clear();
  rt::screenMode(rt, 2);
  rt::viewport(rt, 100, 50, 199, 99);
  rt::line(rt, -37, -11, 150, 70);
  ASSERT_EQ(list.ops.size(), 1u);
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < rt.graphics.height; ++y)
    for (int x = 0; x < rt.graphics.width; ++x)
      if (rt.graphics.pixel(x, y)) lit.emplace_back(x, y);
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(std::make_pair(list.ops[0].x1, list.ops[0].y1), lit.front());  // x and y both grow along it
  EXPECT_EQ(std::make_pair(list.ops[0].x2, list.ops[0].y2), lit.back());
}

TEST_F(RecordingTest, ACellWrittenAgainReplacesItAndModesAndClearingEmptyTheList) {
  rt::screenMode(rt, 3);
  EXPECT_EQ((std::vector<int>{list.mode, list.width, list.height, list.cellWidth, list.cellHeight}),
            (std::vector<int>{3, 720, 348, 9, 14}));
  rt::printAt(rt, 1, 1, "AB");
  rt::line(rt, 0, 0, 10, 0);
  rt::printAt(rt, 1, 1, "C");
  EXPECT_EQ(list.cells, (std::vector<rt::TextCell>{{1, 1, 'C', 1}, {1, 2, 'B', 0}}));
  ASSERT_NE(list.cell(1, 1), nullptr);
  EXPECT_EQ(list.cell(1, 1)->ch, 'C');
  EXPECT_EQ(list.cell(2, 1), nullptr);

  rt::cls(rt);
  EXPECT_TRUE(list.ops.empty());
  EXPECT_TRUE(list.cells.empty());
  EXPECT_EQ(list.cell(1, 1), nullptr);
  EXPECT_EQ(list.mode, 3);

  rt::line(rt, 0, 0, 10, 0);
  rt::printAt(rt, 2, 2, "D");
  rt::screenMode(rt, 2);
  EXPECT_EQ(rt.graphics.recording, &list) << "a mode selection keeps the recording";
  EXPECT_TRUE(list.ops.empty());
  EXPECT_TRUE(list.cells.empty());
  EXPECT_EQ((std::vector<int>{list.mode, list.width, list.height}), (std::vector<int>{2, 640, 200}));
  rt::screenMode(rt, 0);
  rt::print(rt, "TEXT MODE");
  EXPECT_EQ(list.mode, 0);
  EXPECT_EQ(list.width, 0);
  EXPECT_TRUE(list.cells.empty());
}

TEST_F(RecordingTest, ScrollingMovesTheListWithThePicture) {
  rt::screenMode(rt, 2);
  rt::printAt(rt, 1, 1, "GONE");
  rt::printAt(rt, 2, 1, "KEPT");
  rt::line(rt, 0, 3, 100, 3);                           // in row 1: scrolled off
  rt::line(rt, 200, 0, 220, 20);                        // cut by the top edge
  rt::line(rt, 300, 4, 340, 44, 1, rt::LineKind::Box);  // cut: its sides remain
  rt::line(rt, 400, 100, 420, 120, 1, rt::LineKind::FilledBox);
  rt::printAt(rt, 5, 1, "LAST");
  rt::printAt(rt, 25, 1, "");
  rt::newline(rt);
  EXPECT_EQ(differing(replay(list), rt.graphics.pixels), 0);
  ASSERT_NE(list.cell(1, 1), nullptr);
  EXPECT_EQ(list.cell(1, 1)->ch, 'K');
  ASSERT_NE(list.cell(4, 1), nullptr);
  EXPECT_EQ(list.cell(4, 1)->after, list.ops.size());
  EXPECT_EQ(list.ops.back(), (DrawOp{DrawKind::FilledBox, 400, 92, 420, 112, 1, 0xFFFF}));
}

}  // namespace
