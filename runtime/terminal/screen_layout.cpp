/*
 * Builds the frame a terminal of a given size should show; the writers then turn it into bytes.
 * composeFrame copies full rows of 80 cells without clipping, so the size must have passed
 * screenFits first. tooSmallFrame clips its text and takes smaller sizes. The screen model counts
 * rows and columns from 1, the frame from 0.
 */
#include "runtime/terminal/screen_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/cp437.h"
#include "runtime/terminal/braille.h"
#include "runtime/terminal/picture_output.h"

namespace rt::terminal {

namespace {

// Besides the space and 0, the no-break space (0xA0) and the braille pattern without dots (0x2800)
// leave a cell empty.
bool blank(char32_t g) { return g == U' ' || g == 0 || g == 0xA0 || g == 0x2800; }
// Unicode's box drawing block.
bool frameLine(char32_t g) { return g >= 0x2500 && g <= 0x257F; }

// The glyph of one cell: its character, or in graphics mode the pixels of a
// cell that holds no character. The graphics screen has two colours.
Shown glyphFor(const Runtime& rt, int r, int c) {
  const Cell& cell = rt.screen.at(r, c);
  if (rt.graphics.mode == 0 || rt.graphics.cellWidth == 0) return {unicodeFromCp437(cell.ch), cell.fg, cell.bg};
  // A character hides the pixels of its cell. Code 255 is CP437's no-break space, so it counts as
  // empty and the pixels show.
  if (cell.ch != ' ' && cell.ch != 0 && cell.ch != 255) return {unicodeFromCp437(cell.ch), 15, 0};
  char32_t dots = brailleForCell(rt.graphics, r, c);
  return {dots == 0x2800 ? U' ' : dots, 15, 0};
}

}  // namespace

bool screenFits(int rows, int cols) { return rows >= Screen::rows - 1 && cols >= Screen::cols; }

int sharedRowShown(const Shown* row24, const Shown* row25) {
  bool plain24 =
      std::all_of(row24, row24 + Screen::cols, [](const Shown& s) { return blank(s.glyph) || frameLine(s.glyph); });
  bool blank25 = std::all_of(row25, row25 + Screen::cols, [](const Shown& s) { return blank(s.glyph); });
  // Text on both rows gives 25, and so do two blank rows.
  return !plain24 && blank25 ? 24 : 25;
}

TerminalFrame composeFrame(const Runtime& rt, int rows, int cols) {
  TerminalFrame f(rows, cols);  // around the screen: black
  std::array<Shown, Screen::rows * Screen::cols> screen;
  for (int r = 1; r <= Screen::rows; ++r)
    for (int c = 1; c <= Screen::cols; ++c)
      screen[static_cast<std::size_t>((r - 1) * Screen::cols + c - 1)] = glyphFor(rt, r, c);
  auto screenRow = [&](int r) { return &screen[static_cast<std::size_t>((r - 1) * Screen::cols)]; };

  const bool shared = rows < Screen::rows;
  // A terminal of 30 rows by 100 columns gives top 2 and left 10.
  const int top = shared ? 0 : (rows - Screen::rows) / 2;
  const int left = (cols - Screen::cols) / 2;
  // The screen row each terminal row of the screen shows.
  std::array<int, Screen::rows> shownRows{};
  int count = Screen::rows;
  for (int i = 0; i < Screen::rows; ++i) shownRows[static_cast<std::size_t>(i)] = i + 1;
  if (shared) {
    count = Screen::rows - 1;
    // Index 23 is the last terminal row in use here; it takes screen row 24 or 25.
    shownRows[Screen::rows - 2] = sharedRowShown(screenRow(24), screenRow(25));
  }
  for (int i = 0; i < count; ++i) {
    const Shown* src = screenRow(shownRows[static_cast<std::size_t>(i)]);
    std::copy(src, src + Screen::cols, &f.at(top + i, left));
  }

  const Screen& scr = rt.screen;
  f.cursorShape = 0;
  if (scr.cursorVisible && rt.graphics.mode == 0) f.cursorShape = scr.scanEnd - scr.scanStart >= 4 ? 2 : 1;
  int row = std::clamp(scr.row, 1, Screen::rows);
  int col = std::clamp(scr.col, 1, Screen::cols);
  // With 24 rows, screen rows 24 and 25 both put the cursor on the last line, index 23, whichever
  // of them is shown there.
  f.cursorRow = top + std::min(row, count) - 1;
  f.cursorCol = left + col - 1;
  return f;
}

TerminalFrame composePictureFrame(const Runtime& rt, int rows, int cols, const PictureChoice& choice) {
  TerminalFrame f(rows, cols);
  f.cursorShape = 0;
  auto picture = std::make_shared<PictureFrame>();
  picture->protocol = choice.protocol;
  picture->area = pictureArea(rows, cols);
  picture->cellWidth = choice.cellWidth;
  picture->cellHeight = choice.cellHeight;
  // The frame gets its own copy of the pixels, so drawing done later does not change it.
  picture->source = pictureSource(rt.graphics);
  f.picture = std::move(picture);
  return f;
}

TerminalFrame tooSmallFrame(int rows, int cols) {
  TerminalFrame f(rows, cols);
  const char* lines[] = {"The window is too small.", "Please make it at least", "80 columns by 24 rows."};
  // 10 rows put the notice on rows 4 to 6. The loops stop at the terminal's edges: 10 columns show
  // the first ten letters of each line.
  int first = std::max(0, rows / 2 - 1);
  for (int i = 0; i < 3 && first + i < rows; ++i) {
    int len = static_cast<int>(std::strlen(lines[i]));
    int start = std::max(0, (cols - len) / 2);
    for (int k = 0; k < len && start + k < cols; ++k)
      f.at(first + i, start + k).glyph = static_cast<char32_t>(lines[i][k]);
  }
  f.cursorShape = 0;
  return f;
}

}  // namespace rt::terminal
