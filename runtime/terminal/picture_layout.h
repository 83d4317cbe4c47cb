// Where the graphics screen goes as a picture, and the picture's pixels: the
// framebuffer (with the texts drawn on it) scaled to the cells of the
// program's screen, whatever the display type (640 by 200 and 720 by 348
// both fill the same cells), each picture pixel taking the framebuffer pixel
// it falls on.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/graphics.h"
#include "runtime/terminal/picture_detect.h"

namespace rt::terminal {

// Terminal cells, 0-based.
struct PictureArea {
  int top = 0, left = 0, rows = 0, cols = 0;
  bool operator==(const PictureArea&) const = default;
};

// The cells the picture covers: the screen's 80 by 25, centred as the text
// screen is in a larger terminal. A picture never reaches the terminal's
// last line (a sixel picture there scrolls the screen), so in a terminal of
// 25 or 24 rows it covers the rows above the last line.
PictureArea pictureArea(int rows, int cols);

// The framebuffer at one moment: one byte per pixel, 0 or 1.
struct PictureSource {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  bool operator==(const PictureSource&) const = default;
};

PictureSource pictureSource(const Graphics& g);

// The picture's size in pixels for an area of cells: the area's, and for a
// sixel picture its height down to whole bands of six rows (the encoder
// sends whole bands only).
struct PictureSize {
  int width = 0, height = 0;
};
PictureSize pictureSize(const PictureArea& area, int cellWidth, int cellHeight, PictureProtocol protocol);

// Picture row y (of a picture `height` high) shows framebuffer row
// y * source.height / height, and column x column x * source.width / width.
// Returns RGBA (lit white, dark black, opaque) for picture rows first ..
// first + count - 1.
std::vector<std::uint8_t> scaledPicture(const PictureSource& source, int width, int height, int first, int count);

// The picture rows that show framebuffer rows firstChanged .. lastChanged.
void pictureRowsShowing(int sourceHeight, int height, int firstChanged, int lastChanged, int& first, int& last);

}  // namespace rt::terminal
