/*
 * Keeps the text cells, the cursor and, in a graphics mode, the framebuffer in step. Printed
 * characters pass one by one through putChar, which wraps, stores the cell and draws it; line ends
 * pass through lineFeed, which scrolls on the last row. Cursor visibility depends on both the
 * request and the mode, so updateCursor has to run after either changes.
 */
#include "runtime/screen.h"

#include <algorithm>
#include <cstddef>

#include "runtime/format.h"
#include "runtime/graphics.h"
#include "runtime/graphics_recording.h"
#include "runtime/runtime.h"

namespace rt {

// A negative width means up to column 80, and a longer one is cut there: c = 78 with width 10
// gives three characters.
std::string Screen::text(int r, int c, int width) const {
  if (width < 0) width = cols - c + 1;
  std::string out;
  for (int i = 0; i < width && c + i <= cols; ++i) out += static_cast<char>(at(r, c + i).ch);
  return out;
}

namespace {

void scrollUp(Runtime& rt) {
  Screen& s = rt.screen;
  std::copy(s.cells.begin() + Screen::cols, s.cells.end(), s.cells.begin());
  for (int c = 1; c <= Screen::cols; ++c) s.at(Screen::rows, c) = Cell{' ', s.fg, s.bg};
  if (rt.graphics.mode != 0) {
    // The whole picture moves up one text row with the text; the new last
    // row is blank.
    Graphics& g = rt.graphics;
    // Counted in pixels, so 8 rows of a picture 640 wide are 5120 elements; the minimum keeps the
    // shift inside a picture lower than one cell.
    const auto shift = static_cast<std::ptrdiff_t>(std::min(g.cellHeight, g.height)) * g.width;
    std::copy(g.pixels.begin() + shift, g.pixels.end(), g.pixels.begin());
    std::fill(g.pixels.end() - shift, g.pixels.end(), std::uint8_t{0});
    if (g.recording) recordScroll(*g.recording, std::min(g.cellHeight, g.height));
  }
}

void lineFeed(Runtime& rt) {
  Screen& s = rt.screen;
  s.col = 1;
  if (s.row >= Screen::rows) {
    scrollUp(rt);
    s.row = Screen::rows;
  } else {
    ++s.row;
  }
}

void putChar(Runtime& rt, unsigned char ch) {
  Screen& s = rt.screen;
  // The wrap waits for the next character: filling row 25 up to column 80 leaves col at 81 and
  // does not scroll yet.
  if (s.col > Screen::cols) lineFeed(rt);
  s.at(s.row, s.col) = Cell{ch, s.fg, s.bg};
  if (rt.graphics.mode != 0) drawTextCell(rt, s.row, s.col);
  ++s.col;
}

}  // namespace

void locate(Runtime& rt, int row, int col) {
  Screen& s = rt.screen;
  // An unchanged column keeps a pending wrap at 81; given values are clamped, so row 30 becomes
  // 25.
  if (row != unchanged) s.row = std::clamp(row, 1, Screen::rows);
  if (col != unchanged) s.col = std::clamp(col, 1, Screen::cols);
}

void locate(Runtime& rt, int row, int col, bool visible, int scanStart, int scanEnd) {
  locate(rt, row, col);
  Screen& s = rt.screen;
  s.cursorRequested = visible;
  if (scanStart != unchanged) s.scanStart = scanStart;
  if (scanEnd != unchanged) s.scanEnd = scanEnd;
  updateCursor(rt);
}

void showCursor(Runtime& rt, bool visible) {
  rt.screen.cursorRequested = visible;
  updateCursor(rt);
}

void updateCursor(Runtime& rt) { rt.screen.cursorVisible = rt.screen.cursorRequested && rt.graphics.mode == 0; }

void color(Runtime& rt, int fg, int bg) {
  if (fg != unchanged) rt.screen.fg = static_cast<std::uint8_t>(fg & 15);
  if (bg != unchanged) rt.screen.bg = static_cast<std::uint8_t>(bg & 15);
}

void cls(Runtime& rt) {
  Screen& s = rt.screen;
  s.cells.fill(Cell{' ', s.fg, s.bg});
  s.row = 1;
  s.col = 1;
  if (rt.graphics.mode != 0) {
    std::fill(rt.graphics.pixels.begin(), rt.graphics.pixels.end(), 0);
    if (rt.graphics.recording) recordClear(*rt.graphics.recording);
  }
}

void print(Runtime& rt, std::string_view text) {
  for (char c : text) putChar(rt, static_cast<unsigned char>(c));
}

void newline(Runtime& rt) { lineFeed(rt); }

void printNumber(Runtime& rt, double value) { print(rt, numberItem(value)); }

void tab(Runtime& rt, int column) {
  Screen& s = rt.screen;
  column = std::clamp(column, 1, Screen::cols);
  // From column 10, tab 5 feeds the line and writes four blanks; the clamp to 80 keeps the loop
  // from wrapping.
  if (s.col > column) lineFeed(rt);
  while (s.col < column) putChar(rt, ' ');
}

void spaces(Runtime& rt, int count) {
  for (int i = 0; i < count; ++i) putChar(rt, ' ');
}

}  // namespace rt
