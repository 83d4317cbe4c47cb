/*
 * Checks how brailleForCell turns the pixels of one text cell into a braille character, two dots
 * wide and four high. Each test builds a blank framebuffer, sets pixels by absolute position and
 * compares cells by row and column counted from 1. Both cell sizes are covered, 8 by 8 and 9 by
 * 14, as is a last row that the screen cuts short.
 */
#include "runtime/terminal/braille.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::terminal::brailleForCell;

// A blank screen with one element per pixel; cells 8 wide select mode 2, others mode 3.
rt::Graphics framebuffer(int width, int height, int cellWidth, int cellHeight) {
  rt::Graphics g;
  g.mode = cellWidth == 8 ? 2 : 3;
  g.width = width;
  g.height = height;
  g.cellWidth = cellWidth;
  g.cellHeight = cellHeight;
  g.pixels.assign(static_cast<std::size_t>(width * height), 0);
  return g;
}

void set(rt::Graphics& g, int x, int y) { g.pixels[static_cast<std::size_t>(y * g.width + x)] = 1; }

struct Pixel {
  int x, y;           // within the cell
  char32_t expected;  // the one dot it lights
};

TEST(Braille, EveryPixelLightsTheDotOfItsBlock) {
  // 8 by 8 cells: blocks of 4 by 2 pixels. 9 by 14 cells: columns 0-3 and
  // 4-8, rows 0-2, 3-6, 7-9 and 10-13.
  const std::vector<Pixel> cga = {{0, 0, 0x2801}, {3, 1, 0x2801}, {4, 0, 0x2808}, {0, 2, 0x2802}, {7, 3, 0x2810},
                                  {1, 4, 0x2804}, {5, 5, 0x2820}, {0, 7, 0x2840}, {7, 7, 0x2880}};
  const std::vector<Pixel> mono = {{0, 0, 0x2801}, {3, 2, 0x2801}, {4, 0, 0x2808}, {8, 2, 0x2808},  {0, 3, 0x2802},
                                   {8, 6, 0x2810}, {0, 7, 0x2804}, {8, 9, 0x2820}, {0, 13, 0x2840}, {8, 10, 0x2880}};
  for (const auto& p : cga) {
    // A fresh screen for each pixel, so that the expected character has exactly one dot.
    auto g = framebuffer(640, 200, 8, 8);
    set(g, 8 * 4 + p.x, 8 * 2 + p.y);  // row 3, column 5
    EXPECT_EQ(brailleForCell(g, 3, 5), p.expected) << p.x << "," << p.y;
    EXPECT_EQ(brailleForCell(g, 3, 4), U'\x2800');
    EXPECT_EQ(brailleForCell(g, 2, 5), U'\x2800');
  }
  for (const auto& p : mono) {
    auto g = framebuffer(720, 348, 9, 14);
    set(g, 9 * 79 + p.x, 14 * 0 + p.y);  // row 1, column 80
    EXPECT_EQ(brailleForCell(g, 1, 80), p.expected) << p.x << "," << p.y;
    EXPECT_EQ(brailleForCell(g, 2, 80), U'\x2800');
  }
}

TEST(Braille, OnePixelLinesAndFullCells) {
  auto g = framebuffer(640, 200, 8, 8);
  for (int x = 0; x < 640; ++x) set(g, x, 8 * 10 + 5);  // a horizontal line through row 11
  for (int y = 0; y < 200; ++y) set(g, 8 * 20 + 7, y);  // a vertical line through column 21
  EXPECT_EQ(brailleForCell(g, 11, 1), U'\x2824');       // dots 3 and 6
  EXPECT_EQ(brailleForCell(g, 1, 21), U'\x28b8');       // dots 4, 5, 6 and 8
  // Where the lines cross, the dots of both are lit: 0x24 | 0xb8 = 0xbc.
  EXPECT_EQ(brailleForCell(g, 11, 21), U'\x28bc');
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) set(g, x, y);
  EXPECT_EQ(brailleForCell(g, 1, 1), U'\x28ff');
}

TEST(Braille, TheLastRowOfTheMonochromeScreenIsCutShort) {
  // 348 pixels are 24 rows of 14 and 12 pixels of row 25.
  auto g = framebuffer(720, 348, 9, 14);
  set(g, 0, 347);
  // Row 25 starts at pixel row 336, so 347 is row 11 of the cell. That lies in the last block,
  // rows 10-13, of which only 10 and 11 exist, and lights dot 7.
  EXPECT_EQ(brailleForCell(g, 25, 1), U'\x2840');
}

}  // namespace
