// The graphics screen as a list of what was drawn on it, for pictures that
// are not made of pixels (runtime/vector). While Graphics::recording points
// at a list, every drawing step adds to it what it put into the framebuffer:
// lines, boxes, filled boxes and points in screen pixels, after the window
// and the viewport, clipped as the framebuffer clips them, and the text
// cells the screen writes in a graphics mode. Selecting a mode or clearing
// the screen empties the list; scrolling the text moves it with the pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/line_pixels.h"
#include "runtime/screen.h"

namespace rt {

enum class DrawKind { Line, Box, FilledBox, Pixel };

struct DrawOp {
  DrawKind kind = DrawKind::Line;
  // Screen pixels. Line: from (x1, y1) to (x2, y2), both ends drawn. Box:
  // the corners as given, every side on the screen; its sides are drawn from
  // (x1, y1) to (x2, y1), to (x2, y2), to (x1, y2) and back, each starting
  // the style anew. FilledBox: x1 <= x2, y1 <= y2. Pixel: (x1, y1).
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 1;  // 0 clears the pixels, else they are lit
  // Line and Box: pixel i from the start is drawn when bit 15 - i % 16 is
  // set. A recorded line starts and ends at a drawn pixel.
  std::uint16_t style = 0xFFFF;
  bool operator==(const DrawOp&) const = default;
};

struct TextCell {
  int row = 0, col = 0;   // 1-based
  std::uint8_t ch = ' ';  // code page 437
  // How many ops were drawn before the cell was written: the cell covers
  // them (a text cell clears its pixels), the later ones are drawn over it.
  std::size_t after = 0;
  bool operator==(const TextCell&) const = default;
};

struct DisplayList {
  int mode = 0;               // 0 (nothing to draw), 2 or 3
  int width = 0, height = 0;  // pixels
  int cellWidth = 0, cellHeight = 0;
  std::vector<DrawOp> ops;  // in drawing order
  // Every written cell once, in the order first written; a cell written
  // again keeps its place with its new character and its new `after`.
  std::vector<TextCell> cells;

  // The cell at row, col; null when it was not written.
  const TextCell* cell(int row, int col) const;

  // One more than where each cell is in `cells`; 0 when it was not written.
  std::array<int, Screen::rows * Screen::cols> cellIndex{};
};

// The steps of graphics.cpp and screen.cpp. Coordinates are screen pixels;
// `clip` is the drawing area (the viewport or the whole screen).
void recordMode(DisplayList& list, int mode, int width, int height, int cellWidth, int cellHeight);
void recordClear(DisplayList& list);
void recordLine(DisplayList& list, const PixelRect& clip, int x1, int y1, int x2, int y2, int colour,
                std::uint16_t style);
void recordBox(DisplayList& list, const PixelRect& clip, int x1, int y1, int x2, int y2, int colour,
               std::uint16_t style);
void recordFilledBox(DisplayList& list, const PixelRect& clip, int x1, int y1, int x2, int y2, int colour);
void recordPixel(DisplayList& list, const PixelRect& clip, int x, int y, int colour);
void recordTextCell(DisplayList& list, int row, int col, std::uint8_t ch);
// The picture moved up by `pixels` lines and the text by one row.
void recordScroll(DisplayList& list, int pixels);

}  // namespace rt
