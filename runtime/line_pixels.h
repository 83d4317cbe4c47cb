// The pixels of a line between two pixels (Bresenham, both ends included),
// shared by the framebuffer and its recording, and the part of a styled line
// that lights pixels inside a rectangle.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace rt {

// Calls visit(x, y, i) for pixel i of the line, 0 at (x1, y1).
template <class Visit>
void walkLine(int x1, int y1, int x2, int y2, Visit&& visit) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1, y = y1;
  for (unsigned i = 0;; ++i) {
    visit(x, y, i);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

// Whether pixel i of a line with this 16-bit style is drawn.
inline bool styleDraws(std::uint16_t style, unsigned i) { return (style & (0x8000u >> (i % 16))) != 0; }

struct PixelRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // both corners included
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The drawn pixels of a line inside a rectangle run from its pixel `first`
// (at x1, y1) to the pixel at (x2, y2): the coordinates of a line only grow
// or only shrink along it, so the pixels inside a rectangle are one stretch.
struct LineRun {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  unsigned first = 0;
};

// False when the line lights no pixel inside `clip`.
inline bool drawnRun(const PixelRect& clip, int x1, int y1, int x2, int y2, std::uint16_t style, LineRun& run) {
  bool any = false;
  walkLine(x1, y1, x2, y2, [&](int x, int y, unsigned i) {
    if (!styleDraws(style, i) || !clip.contains(x, y)) return;
    if (!any) run.x1 = x, run.y1 = y, run.first = i;
    run.x2 = x, run.y2 = y;
    any = true;
  });
  return any;
}

// The style seen from pixel `first` of a line on: pixel i of the result is
// drawn as pixel first + i of the line.
inline std::uint16_t styleFrom(std::uint16_t style, unsigned first) {
  const unsigned k = first % 16;
  if (k == 0) return style;
  return static_cast<std::uint16_t>((style << k) | (style >> (16 - k)));
}

}  // namespace rt
