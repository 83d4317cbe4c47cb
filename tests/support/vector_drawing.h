// A small chart on the graphics screen with every kind of step a vector
// picture carries: texts (one with characters beyond ASCII and with XML's
// own characters), solid and dashed lines at all slopes, boxes, filled
// boxes, points, a marker string, lines clipped by a viewport under a
// window, and a label written over a line. Placed in text cells, so it
// looks alike in modes 2 and 3.
#pragma once

#include <string>

#include "runtime/graphics.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace qc::testing {

inline void drawSampleChart(rt::Runtime& rt, int mode) {
  rt::screenMode(rt, mode);
  const int cw = rt.graphics.cellWidth, ch = rt.graphics.cellHeight;
  rt::printAt(rt, 2, 30, "P-CHART");
  rt::printAt(rt, 3, 30, "-------");
  rt::printAt(rt, 5, 52, std::string("\xF1") + "3 SIGMA <&>");  // ±3 SIGMA <&>
  // Axes, ticks and a polyline of samples with a filled square on each.
  rt::line(rt, 6 * cw, 4 * ch, 6 * cw, 18 * ch);
  rt::lineFromPen(rt, 48 * cw, 18 * ch);
  for (int t = 0; t <= 4; ++t) rt::line(rt, 6 * cw - 4, 18 * ch - t * 3 * ch, 6 * cw + 4, 18 * ch - t * 3 * ch);
  const int ys[] = {14, 9, 11, 6, 16, 12, 7, 13};
  for (int i = 0; i < 8; ++i) {
    const int x = 8 * cw + i * 5 * cw + i, y = ys[i] * ch + i % 3;
    if (i == 0) {
      rt::pset(rt, x, y);
    } else {
      rt::lineFromPen(rt, x, y);
    }
    rt::line(rt, x - 1, y - 1, x + 1, y + 1, 1, rt::LineKind::FilledBox);
    rt::pset(rt, x, y);
  }
  // A dashed control limit with its label, and a dotted one.
  rt::line(rt, 6 * cw, 5 * ch + 3, 48 * cw, 5 * ch + 3, 1, rt::LineKind::Line, 0xF0F0);
  rt::printAt(rt, 6, 49, "UCL");
  rt::line(rt, 6 * cw + 1, 17 * ch, 48 * cw, 17 * ch, 1, rt::LineKind::Line, 0xCCCC);
  // A box with a text in it and a filled box.
  rt::line(rt, 62 * cw, 7 * ch, 78 * cw, 12 * ch, 1, rt::LineKind::Box);
  rt::printAt(rt, 9, 65, "LEGEND");
  rt::line(rt, 63 * cw, 13 * ch, 66 * cw, 14 * ch - 1, 1, rt::LineKind::FilledBox);
  // A viewport under a window: a steep line and a box cut by its edges.
  rt::viewport(rt, 62 * cw, 15 * ch, 78 * cw, 22 * ch);
  rt::window(rt, 0, 0, 100, 100);
  rt::line(rt, -20, -30, 120, 140);
  rt::line(rt, 50, 50, 130, -10, 1, rt::LineKind::Box);
  rt::viewportReset(rt);
  rt::windowReset(rt);
  // A marker string, part of it drawn in the background colour.
  rt::drawMarker(rt, "BM" + std::to_string(52 * cw) + "," + std::to_string(20 * ch) + " R20 F6 D12 G6 L20 C0 U10");
  // A label over the x axis clears the axis in its cells.
  rt::printAt(rt, 19, 20, "SAMPLE");
}

}  // namespace qc::testing
