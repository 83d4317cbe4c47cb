#include "runtime/vector/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "runtime/graphics_recording.h"

namespace rt::vector {

namespace {

// The text's em as a share of the cell height, and the baseline's distance
// from the top of the cell.
constexpr double fontShare = 0.8;
constexpr double baselineShare = 0.8;
// A mark's radius and its line, in cell widths and line widths.
constexpr double markRadius = 0.8;
constexpr double markLine = 1.5;

struct Builder {
  const DisplayList& list;
  Scene& scene;
  double sx = 0, sy = 0;  // millimetres per pixel

  double centreX(double x) const { return (x + 0.5) * sx; }
  double centreY(double y) const { return (y + 0.5) * sy; }

  void fill(int x1, int y1, int x2, int y2, bool ink) {
    Shape s;
    s.kind = ShapeKind::Fill;
    s.x1 = x1 * sx, s.y1 = y1 * sy, s.x2 = (x2 + 1) * sx, s.y2 = (y2 + 1) * sy;
    s.ink = ink;
    scene.shapes.push_back(s);
  }

  // Dash and gap lengths of a style, `step` per pixel. A style that starts
  // with a gap starts with a dash of no length, one that ends with a dash
  // ends with a gap of no length, so that the count is even and the pattern
  // repeats every 16 pixels.
  static std::vector<double> dashes(std::uint16_t style, double step) {
    std::vector<double> out;
    bool on = true;
    int run = 0;
    for (unsigned i = 0; i < 16; ++i) {
      if (styleDraws(style, i) != on) {
        out.push_back(run * step);
        on = !on;
        run = 0;
      }
      ++run;
    }
    out.push_back(run * step);
    if (out.size() % 2 != 0) out.push_back(0);
    return out;
  }

  void line(int x1, int y1, int x2, int y2, bool ink, std::uint16_t style) {
    if (x1 == x2 && y1 == y2) {
      if (styleDraws(style, 0)) fill(x1, y1, x1, y1, ink);
      return;
    }
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    const double ux = static_cast<double>(x2 - x1) / steps, uy = static_cast<double>(y2 - y1) / steps;
    Shape s;
    s.kind = ShapeKind::Stroke;
    s.x1 = centreX(x1 - ux / 2), s.y1 = centreY(y1 - uy / 2);
    s.x2 = centreX(x2 + ux / 2), s.y2 = centreY(y2 + uy / 2);
    s.ink = ink;
    if (style != 0xFFFF) s.dashes = dashes(style, std::hypot(ux * sx, uy * sy));
    scene.shapes.push_back(std::move(s));
  }

  void op(const DrawOp& op) {
    const bool ink = op.colour != 0;
    switch (op.kind) {
      case DrawKind::Line: line(op.x1, op.y1, op.x2, op.y2, ink, op.style); break;
      case DrawKind::Box:
        if (op.style == 0xFFFF && op.x1 != op.x2 && op.y1 != op.y2) {
          Shape s;
          s.kind = ShapeKind::Outline;
          s.x1 = centreX(std::min(op.x1, op.x2)), s.y1 = centreY(std::min(op.y1, op.y2));
          s.x2 = centreX(std::max(op.x1, op.x2)), s.y2 = centreY(std::max(op.y1, op.y2));
          s.ink = ink;
          scene.shapes.push_back(s);
        } else {
          // Each side starts the style anew, as on the screen.
          line(op.x1, op.y1, op.x2, op.y1, ink, op.style);
          line(op.x2, op.y1, op.x2, op.y2, ink, op.style);
          line(op.x2, op.y2, op.x1, op.y2, ink, op.style);
          line(op.x1, op.y2, op.x1, op.y1, ink, op.style);
        }
        break;
      case DrawKind::FilledBox: fill(op.x1, op.y1, op.x2, op.y2, ink); break;
      case DrawKind::Pixel: fill(op.x1, op.y1, op.x1, op.y1, ink); break;
    }
  }

  // Whether anything the first `count` ops drew can reach into the pixel
  // rectangle (a stroke reaches half a pixel past its pixels).
  bool drawnUnder(std::size_t count, const PixelRect& r) const {
    for (std::size_t i = 0; i < count; ++i) {
      const DrawOp& o = list.ops[i];
      if (std::max(o.x1, o.x2) + 1 >= r.x1 && std::min(o.x1, o.x2) - 1 <= r.x2 && std::max(o.y1, o.y2) + 1 >= r.y1 &&
          std::min(o.y1, o.y2) - 1 <= r.y2)
        return true;
    }
    return false;
  }

  // Cells of one row written one after the other with nothing drawn in
  // between: cleared when something lies under them, then their words
  // (runs of characters with single blanks between them) as texts.
  void cells(const std::vector<TextCell>& run) {
    const TextCell& first = run.front();
    const int n = static_cast<int>(run.size());
    const int x0 = (first.col - 1) * list.cellWidth, y0 = (first.row - 1) * list.cellHeight;
    if (drawnUnder(first.after, {x0, y0, x0 + n * list.cellWidth - 1, y0 + list.cellHeight - 1}))
      fill(x0, y0, x0 + n * list.cellWidth - 1, y0 + list.cellHeight - 1, false);
    const double top = y0 * sy;
    for (int i = 0; i < n;) {
      if (blankCharacter(run[static_cast<std::size_t>(i)].ch)) {
        ++i;
        continue;
      }
      int end = i + 1;  // one past the word's last character
      for (int j = end; j < n; ++j) {
        if (!blankCharacter(run[static_cast<std::size_t>(j)].ch)) {
          end = j + 1;
        } else if (j + 1 >= n || blankCharacter(run[static_cast<std::size_t>(j + 1)].ch)) {
          break;
        }
      }
      Shape s;
      s.kind = ShapeKind::Text;
      s.x1 = (x0 + i * list.cellWidth) * sx;
      s.y1 = top + baselineShare * scene.cellHeight;
      for (int j = i; j < end; ++j) s.text += static_cast<char>(run[static_cast<std::size_t>(j)].ch);
      scene.shapes.push_back(std::move(s));
      i = end;
    }
  }
};

double usable(double v, double fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

}  // namespace

Scene buildScene(const DisplayList& list, const VectorPage& page, const std::vector<VectorMark>& marks) {
  Scene scene;
  const VectorPage standard;
  scene.width = usable(page.width, standard.width);
  scene.height = usable(page.height, standard.height);
  if (list.mode == 0 || list.width <= 0 || list.height <= 0) return scene;
  Builder b{list, scene, scene.width / list.width, scene.height / list.height};
  scene.lineWidth = std::min(b.sx, b.sy);
  scene.markLineWidth = markLine * scene.lineWidth;
  scene.cellWidth = list.cellWidth * b.sx;
  scene.cellHeight = list.cellHeight * b.sy;
  scene.fontSize = fontShare * scene.cellHeight;

  // The cells in painting order: by the ops drawn before them, then by place.
  std::vector<TextCell> cells = list.cells;
  std::sort(cells.begin(), cells.end(), [](const TextCell& a, const TextCell& c) {
    return std::tie(a.after, a.row, a.col) < std::tie(c.after, c.row, c.col);
  });
  std::size_t next = 0;
  auto cellsAfter = [&](std::size_t count) {
    while (next < cells.size() && cells[next].after <= count) {
      std::vector<TextCell> run{cells[next++]};
      while (next < cells.size() && cells[next].after == run.back().after && cells[next].row == run.back().row &&
             cells[next].col == run.back().col + 1)
        run.push_back(cells[next++]);
      b.cells(run);
    }
  };
  for (std::size_t i = 0; i < list.ops.size(); ++i) {
    cellsAfter(i);
    b.op(list.ops[i]);
  }
  cellsAfter(list.ops.size());

  for (const VectorMark& m : marks) {
    if (!std::isfinite(m.x) || !std::isfinite(m.y)) continue;
    Shape s;
    s.kind = ShapeKind::Mark;
    s.x1 = b.centreX(m.x), s.y1 = b.centreY(m.y), s.x2 = markRadius * scene.cellWidth;
    scene.shapes.push_back(s);
  }
  return scene;
}

}  // namespace rt::vector
