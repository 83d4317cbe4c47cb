/*
 * Samples the framebuffer in eight blocks per text cell and gathers the lit ones as bits of a
 * braille code point.
 */
#include "runtime/terminal/braille.h"

#include <algorithm>

namespace rt::terminal {

namespace {
// Unicode's dot numbering: the left column is dots 1, 2, 3, 7 from the top,
// the right column dots 4, 5, 6, 8.
constexpr unsigned dotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
}  // namespace

char32_t brailleForCell(const Graphics& g, int row, int col) {
  unsigned dots = 0;
  if (g.cellWidth > 0 && g.cellHeight > 0) {
    int x0 = (col - 1) * g.cellWidth;
    int y0 = (row - 1) * g.cellHeight;
    for (int dy = 0; dy < 4; ++dy) {
      // Multiplying before dividing spreads the remainder: a cell 14 high splits at 0, 3, 7, 10
      // and 14, without gaps.
      int yFrom = y0 + dy * g.cellHeight / 4;
      int yTo = std::min(y0 + (dy + 1) * g.cellHeight / 4, g.height);
      for (int dx = 0; dx < 2; ++dx) {
        int xFrom = x0 + dx * g.cellWidth / 2;
        int xTo = std::min(x0 + (dx + 1) * g.cellWidth / 2, g.width);
        bool on = false;
        for (int y = yFrom; y < yTo && !on; ++y)
          for (int x = xFrom; x < xTo && !on; ++x) on = g.pixel(x, y);
        if (on) dots |= dotBit[dy][dx];
      }
    }
  }
  // The top dots of both columns give 0x01 | 0x08, so U+2809.
  return static_cast<char32_t>(0x2800 + dots);
}

}  // namespace rt::terminal
