// The two-colour graphics screen: modes, points, lines and boxes with a line
// style, viewport and world window, marker strings and text cells.
//
// Coordinates. Every drawing point goes through two steps:
//  1. To viewport pixels. Without a world window the coordinates are pixels
//     already, measured from the viewport's top left corner (from the
//     screen's when no viewport is set). With a window (x1, y1)-(x2, y2),
//     normalised so that x1 < x2 and y1 < y2, on an area (the viewport or
//     the whole screen) of W by H pixels:
//         px = round((x - x1) * (W - 1) / (x2 - x1))
//         py = round((y2 - y) * (H - 1) / (y2 - y1))
//     so (x1, y1) is the bottom left pixel (0, H - 1) and (x2, y2) the top
//     right one (W - 1, 0). Here and for pixel coordinates, round() is
//     rounding to the nearest whole number with halves to even, the same as
//     the programs' real-to-integer rule.
//  2. To the screen: the viewport's corner is added and every pixel outside
//     the viewport (the screen) is left alone.
// A point that maps outside -32768 .. 32767 raises Overflow (6). Drawing in
// text mode, an unknown mode, a viewport off the screen or an empty window
// raise Illegal function call (5).
//
// The pen is kept in viewport pixels: a point, a line or a box leaves it at
// its (second) point, a marker string moves it in pixels even when a window
// is set. Selecting a mode or a viewport puts it at the centre of the area.
//
// With Graphics::recording set, every step also adds what it drew to that
// list (graphics_recording.h), in screen pixels and clipped as drawn here.
#include "runtime/graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/errors.h"
#include "runtime/font.h"
#include "runtime/graphics_recording.h"
#include "runtime/line_pixels.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace rt {

namespace {

struct Pixel {
  int x = 0, y = 0;
};

struct Area {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
};

constexpr double lowestCoordinate = -32768;
constexpr double highestCoordinate = 32767;

Area drawingArea(const Graphics& g) {
  if (g.viewportSet) return {g.vx1, g.vy1, g.vx2, g.vy2};
  return {0, 0, g.width - 1, g.height - 1};
}

PixelRect screenRect(const Area& a) { return {a.x1, a.y1, a.x2, a.y2}; }

// Nearest whole number, halves to even; false when out of range (or NaN).
bool wholePixel(double v, int& out) {
  const double r = std::nearbyint(v);
  if (!(r >= lowestCoordinate && r <= highestCoordinate)) return false;
  out = static_cast<int>(r);
  return true;
}

// Step 1 of the coordinate rule: world (or pixel) coordinates to viewport pixels.
int toViewport(const Graphics& g, double x, double y, Pixel& p) {
  if (g.windowSet) {
    const Area a = drawingArea(g);
    x = (x - g.wx1) * (a.width() - 1) / (g.wx2 - g.wx1);
    y = (g.wy2 - y) * (a.height() - 1) / (g.wy2 - g.wy1);
  }
  if (!wholePixel(x, p.x) || !wholePixel(y, p.y)) return err::overflow;
  return 0;
}

// Runs `check` (returning 0 or an error number) after making sure a graphics
// mode is active, through the error handler; false when the handler gave up
// the step.
template <class Check>
bool ready(Runtime& rt, Check&& check) {
  return attempt(rt, [&] {
    if (rt.graphics.mode == 0) return err::illegalFunctionCall;
    return check();
  });
}

bool readyFor(Runtime& rt) {
  return ready(rt, [] { return 0; });
}

// Sets or clears one viewport pixel, clipped to the area.
void plot(Graphics& g, const Area& a, int x, int y, bool on) {
  const int sx = a.x1 + x, sy = a.y1 + y;
  if (sx < a.x1 || sx > a.x2 || sy < a.y1 || sy > a.y2) return;
  g.pixels[static_cast<std::size_t>(sy * g.width + sx)] = on ? 1 : 0;
}

// Bresenham from p to q, both ends included; pixel i of the line (0 at p)
// is drawn when bit 15 - i % 16 of the style is set, other pixels are left
// as they are. Clipped pixels still count along the pattern.
void segment(Graphics& g, const Area& a, Pixel p, Pixel q, bool on, std::uint16_t style) {
  walkLine(p.x, p.y, q.x, q.y, [&](int x, int y, unsigned i) {
    if (styleDraws(style, i)) plot(g, a, x, y, on);
  });
}

// A segment that goes into the recording as a line of its own.
void lineSegment(Graphics& g, const Area& a, Pixel p, Pixel q, bool on, std::uint16_t style) {
  segment(g, a, p, q, on, style);
  if (g.recording)
    recordLine(*g.recording, screenRect(a), a.x1 + p.x, a.y1 + p.y, a.x1 + q.x, a.y1 + q.y, on ? 1 : 0, style);
}

void fill(Graphics& g, const Area& a, Pixel p, Pixel q, bool on) {
  // Clip first, so a huge box costs no more than the area.
  const int x1 = std::max(std::min(p.x, q.x), 0), x2 = std::min(std::max(p.x, q.x), a.width() - 1);
  const int y1 = std::max(std::min(p.y, q.y), 0), y2 = std::min(std::max(p.y, q.y), a.height() - 1);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) plot(g, a, x, y, on);
}

void drawLine(Graphics& g, Pixel p, Pixel q, int colour, LineKind kind, std::uint16_t style) {
  const Area a = drawingArea(g);
  const bool on = colour != 0;
  switch (kind) {
    case LineKind::Line: lineSegment(g, a, p, q, on, style); break;
    case LineKind::Box:
      segment(g, a, {p.x, p.y}, {q.x, p.y}, on, style);
      segment(g, a, {q.x, p.y}, {q.x, q.y}, on, style);
      segment(g, a, {q.x, q.y}, {p.x, q.y}, on, style);
      segment(g, a, {p.x, q.y}, {p.x, p.y}, on, style);
      if (g.recording)
        recordBox(*g.recording, screenRect(a), a.x1 + p.x, a.y1 + p.y, a.x1 + q.x, a.y1 + q.y, on ? 1 : 0, style);
      break;
    case LineKind::FilledBox:
      fill(g, a, p, q, on);
      if (g.recording)
        recordFilledBox(*g.recording, screenRect(a), a.x1 + p.x, a.y1 + p.y, a.x1 + q.x, a.y1 + q.y, on ? 1 : 0);
      break;
  }
  g.penX = q.x;
  g.penY = q.y;
}

Pixel pen(const Graphics& g) { return {static_cast<int>(g.penX), static_cast<int>(g.penY)}; }

void centrePen(Graphics& g) {
  const Area a = drawingArea(g);
  g.penX = a.width() / 2;
  g.penY = a.height() / 2;
}

// A marker command's count: the digits after it (blanks before them
// allowed), 1 when there are none.
long markerCount(std::string_view s, std::size_t& i, bool& given) {
  while (i < s.size() && s[i] == ' ') ++i;
  long n = 0;
  given = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    n = std::min(n * 10 + (s[i] - '0'), 100000L);
    given = true;
    ++i;
  }
  return n;
}

long markerCount(std::string_view s, std::size_t& i) {
  bool given = false;
  const long n = markerCount(s, i, given);
  return given ? n : 1;
}

// M's coordinate: optional sign (which makes the move relative) and digits.
long markerCoordinate(std::string_view s, std::size_t& i, bool& relative) {
  while (i < s.size() && s[i] == ' ') ++i;
  long sign = 1;
  relative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    relative = true;
    sign = s[i] == '-' ? -1 : 1;
    ++i;
  }
  bool given = false;
  return sign * markerCount(s, i, given);
}

}  // namespace

void screenMode(Runtime& rt, int mode) {
  int width = 0, height = 0, cw = 0, ch = 0;
  switch (mode) {
    case 0: break;
    case 2: width = 640, height = 200, cw = 8, ch = 8; break;
    case 3: width = 720, height = 348, cw = 9, ch = 14; break;
    default: raiseError(rt, err::illegalFunctionCall); return;
  }
  Graphics& g = rt.graphics;
  DisplayList* recording = g.recording;
  g = Graphics{};
  g.recording = recording;
  if (recording) recordMode(*recording, mode, width, height, cw, ch);
  g.mode = mode;
  g.width = width;
  g.height = height;
  g.cellWidth = cw;
  g.cellHeight = ch;
  g.pixels.assign(static_cast<std::size_t>(width * height), 0);
  centrePen(g);
  cls(rt);
  updateCursor(rt);
}

void pset(Runtime& rt, double x, double y, int colour) {
  Pixel p;
  if (!ready(rt, [&] { return toViewport(rt.graphics, x, y, p); })) return;
  Graphics& g = rt.graphics;
  const Area a = drawingArea(g);
  plot(g, a, p.x, p.y, colour != 0);
  if (g.recording) recordPixel(*g.recording, screenRect(a), a.x1 + p.x, a.y1 + p.y, colour != 0 ? 1 : 0);
  g.penX = p.x;
  g.penY = p.y;
}

void line(Runtime& rt, double x1, double y1, double x2, double y2, int colour, LineKind kind, std::uint16_t style) {
  Pixel p, q;
  if (!ready(rt, [&] {
        if (int e = toViewport(rt.graphics, x1, y1, p)) return e;
        return toViewport(rt.graphics, x2, y2, q);
      }))
    return;
  drawLine(rt.graphics, p, q, colour, kind, style);
}

void lineFromPen(Runtime& rt, double x2, double y2, int colour, LineKind kind, std::uint16_t style) {
  Pixel q;
  if (!ready(rt, [&] { return toViewport(rt.graphics, x2, y2, q); })) return;
  drawLine(rt.graphics, pen(rt.graphics), q, colour, kind, style);
}

void viewport(Runtime& rt, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!ready(rt, [&] {
        const Graphics& g = rt.graphics;
        const bool onScreen = x1 >= 0 && y1 >= 0 && x2 < g.width && y2 < g.height;
        return onScreen ? 0 : err::illegalFunctionCall;
      }))
    return;
  Graphics& g = rt.graphics;
  g.viewportSet = true;
  g.vx1 = x1, g.vy1 = y1, g.vx2 = x2, g.vy2 = y2;
  centrePen(g);
}

void viewportReset(Runtime& rt) {
  Graphics& g = rt.graphics;
  g.viewportSet = false;
  g.vx1 = g.vy1 = g.vx2 = g.vy2 = 0;
  centrePen(g);
}

void window(Runtime& rt, double x1, double y1, double x2, double y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!ready(rt, [&] {
        const bool usable = x1 < x2 && y1 < y2 && std::isfinite(x2 - x1) && std::isfinite(y2 - y1);
        return usable ? 0 : err::illegalFunctionCall;
      }))
    return;
  Graphics& g = rt.graphics;
  g.windowSet = true;
  g.wx1 = x1, g.wy1 = y1, g.wx2 = x2, g.wy2 = y2;
}

void windowReset(Runtime& rt) {
  Graphics& g = rt.graphics;
  g.windowSet = false;
  g.wx1 = g.wy1 = g.wx2 = g.wy2 = 0;
}

// Marker commands, in pixels from the pen: U, D, L, R, E (up right),
// F (down right), G (down left), H (up left) with a count (1 when omitted);
// M x,y to a pixel, or by +x,-y when the first coordinate has a sign;
// prefixes B (move without drawing) and N (draw without moving the pen) for
// the next move; C n sets the colour. Blanks and ";" separate commands;
// other letters are ignored with their counts.
void drawMarker(Runtime& rt, std::string_view commands) {
  if (!readyFor(rt)) return;
  Graphics& g = rt.graphics;
  const Area a = drawingArea(g);
  bool noDraw = false, noMove = false;
  int colour = 1;
  std::size_t i = 0;
  while (i < commands.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i++])));
    long dx = 0, dy = 0;
    Pixel from = pen(g), to = from;
    switch (c) {
      case 'B': noDraw = true; continue;
      case 'N': noMove = true; continue;
      case 'C': colour = markerCount(commands, i) != 0 ? 1 : 0; continue;
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1, dy = -1; break;
      case 'F': dx = 1, dy = 1; break;
      case 'G': dx = -1, dy = 1; break;
      case 'H': dx = -1, dy = -1; break;
      case 'M': {
        bool relative = false, ignored = false;
        long mx = markerCoordinate(commands, i, relative);
        while (i < commands.size() && commands[i] == ' ') ++i;
        if (i < commands.size() && commands[i] == ',') ++i;
        long my = markerCoordinate(commands, i, ignored);
        if (relative) mx += from.x, my += from.y;
        dx = mx - from.x, dy = my - from.y;
        break;
      }
      default:
        if (std::isalpha(static_cast<unsigned char>(c))) markerCount(commands, i);
        continue;
    }
    if (c != 'M') {
      const long n = markerCount(commands, i);
      dx *= n, dy *= n;
    }
    const long tx = from.x + dx, ty = from.y + dy;
    if (tx < -32768 || tx > 32767 || ty < -32768 || ty > 32767) {
      raiseError(rt, err::overflow);
      return;
    }
    to = {static_cast<int>(tx), static_cast<int>(ty)};
    if (!noDraw) lineSegment(g, a, from, to, colour != 0, 0xFFFF);
    if (!noMove) g.penX = to.x, g.penY = to.y;
    noDraw = noMove = false;
  }
}

void drawTextCell(Runtime& rt, int row, int col) {
  Graphics& g = rt.graphics;
  if (g.mode == 0 || row < 1 || row > Screen::rows || col < 1 || col > Screen::cols) return;
  const std::uint16_t* glyph = glyphRows(g.cellWidth, g.cellHeight, rt.screen.at(row, col).ch);
  const int x0 = (col - 1) * g.cellWidth, y0 = (row - 1) * g.cellHeight;
  // The last text row of mode 3 (336 .. 349) runs two lines past the screen.
  const int rowsShown = std::min(g.cellHeight, g.height - y0);
  const int colsShown = std::min(g.cellWidth, g.width - x0);
  for (int y = 0; y < rowsShown; ++y) {
    const unsigned bits = glyph ? glyph[y] : 0u;
    std::uint8_t* out = &g.pixels[static_cast<std::size_t>((y0 + y) * g.width + x0)];
    for (int x = 0; x < colsShown; ++x) out[x] = (bits & (0x8000u >> x)) ? 1 : 0;
  }
  if (g.recording) recordTextCell(*g.recording, row, col, rt.screen.at(row, col).ch);
}

}  // namespace rt
