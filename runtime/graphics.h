// The two-colour graphics screen: modes 0 (text), 2 (640 by 200, 8 by 8 text
// cell) and 3 (720 by 348, 9 by 14 text cell).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Runtime;
struct DisplayList;

enum class LineKind { Line, Box, FilledBox };

struct Graphics {
  int mode = 0;
  int width = 0;  // pixels; 0 in text mode
  int height = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<std::uint8_t> pixels;  // width * height, 0 or 1
  // Viewport in screen pixels; drawing is clipped to it and measured from its corner.
  bool viewportSet = false;
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  // World window mapped onto the viewport, y growing upwards.
  bool windowSet = false;
  double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
  // Pen in viewport pixels.
  double penX = 0, penY = 0;
  // When set, every drawing step also goes into this list
  // (runtime/graphics_recording.h); a mode selection keeps it.
  DisplayList* recording = nullptr;

  bool pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] != 0; }
};

// Selects the mode and clears the screen; the text cursor is hidden in modes
// 2 and 3 and shown again in mode 0 when the program last asked for it.
void screenMode(Runtime& rt, int mode);
void pset(Runtime& rt, double x, double y, int colour = 1);
// A line (or box, filled box) between two points in the foreground colour
// with a 16-bit on/off style; the pen ends at the second point.
void line(Runtime& rt, double x1, double y1, double x2, double y2, int colour = 1, LineKind kind = LineKind::Line,
          std::uint16_t style = 0xFFFF);
void lineFromPen(Runtime& rt, double x2, double y2, int colour = 1, LineKind kind = LineKind::Line,
                 std::uint16_t style = 0xFFFF);
// Screen pixels, corners in either order, on the screen (else error 5); the
// pen goes to the viewport's centre.
void viewport(Runtime& rt, int x1, int y1, int x2, int y2);
void viewportReset(Runtime& rt);
// With x1 < x2 and y1 < y2 (corners in either order) on a viewport or screen
// of W by H pixels, a point (x, y) goes to the viewport pixel
//   (round((x - x1) * (W - 1) / (x2 - x1)), round((y2 - y) * (H - 1) / (y2 - y1)))
// with round() to the nearest whole number, halves to even (the same rounding
// applies to pixel coordinates without a window). A point beyond -32768 ..
// 32767 raises error 6; drawing in mode 0 raises error 5.
void window(Runtime& rt, double x1, double y1, double x2, double y2);
void windowReset(Runtime& rt);
// Marker string, in pixels from the pen even under a window: U, D, L, R,
// E (up right), F, G, H with counts (1 when omitted), M x,y or M +dx,dy,
// prefixes B (move without drawing) and N (do not move the pen), C colour;
// blanks and unknown letters are ignored.
void drawMarker(Runtime& rt, std::string_view commands);
// Writes a character cell of the text screen into the framebuffer (used by
// the screen when a graphics mode is active): glyph pixels on, the rest of
// the cell off, whatever the colours; clipped at the screen's edge.
void drawTextCell(Runtime& rt, int row, int col);
// Saves the framebuffer as a two-colour PNG (1 bit per pixel, lit pixels
// black on white, as on paper); throws std::runtime_error on failure, with
// errno telling the cause when the system gave one.
void savePng(const Graphics& g, const std::string& path);
// The same picture as the bytes of a PNG file; throws std::runtime_error
// when memory runs out.
std::string encodePng(const Graphics& g);

}  // namespace rt
