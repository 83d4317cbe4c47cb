// The response plots: the level averages of ten factors a page as small
// polylines against one scale for all factors, the level setups tabulated
// underneath, and the experiment's identity in a panel on the right.
//
// The plot's viewport covers text columns 10 to 61 and rows 1 to 12 of the
// graphics screen, measured in the text cell of the mode in use; its world
// window runs from -0.5 to 50.5 across (factor k of a page owns x = 5k - 4
// to 5k - 1, one unit a level) and from -0.05 to 1.05 upwards (0 the scale's
// bottom, 1 its top).
#include "doeview/reports/response_plot.h"

#include <algorithm>
#include <string>

#include "doeview/analysis/nice_scale.h"
#include "doeview/reports/factor_pages.h"
#include "doeview/reports/plot_report.h"
#include "doeview/reports/report_common.h"
#include "runtime/cp437.h"
#include "runtime/format.h"
#include "runtime/graphics.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

constexpr int doubleBar = 205, doubleUpright = 186, barWithUpright = 202, arrow = 26;
const char* const levelMarker = "BE1 D2 L2 U2 R2";

// Text that stops at column 80, so that nothing wraps onto the next row (or
// scrolls the screen from row 25).
void clippedAt(Doeview& st, int row, int column, const std::string& text) {
  const auto room = static_cast<std::size_t>(std::max(81 - column, 0));
  rt::printAt(st.rt, row, column, text.substr(0, room));
}

float average(const Doeview& st, int f, int l) {
  return st.results.levelAverage[static_cast<std::size_t>(f)][static_cast<std::size_t>(l)];
}

// The scale over every level average of every factor.
Scale plotScale(const Doeview& st) {
  float low = 5e10f, high = -5e10f;
  const int factors = reportFactorCount(st);
  for (int f = 1; f <= factors; ++f) {
    const int levels = levelsOf(st, f);
    for (int l = 1; l <= levels; ++l) {
      low = std::min(low, average(st, f, l));
      high = std::max(high, average(st, f, l));
    }
  }
  return niceScale(low, high, 5);
}

void drawFrameLines(Doeview& st) {
  rt::printAt(st.rt, 13, 1, std::string(80, static_cast<char>(doubleBar)));
  for (int row = 1; row <= 12; ++row) rt::printAt(st.rt, row, 61, rt::chr(doubleUpright));
  rt::printAt(st.rt, 13, 61, rt::chr(barWithUpright));
}

void drawScale(Doeview& st, const Scale& scale) {
  rt::line(st.rt, 0, 0, 50, 1, 1, rt::LineKind::Box);
  for (int i = 0; i <= 5; ++i) {
    const float tick = scale.bottom + static_cast<float>(i) * scale.step;
    lineAt(st, 11 - 2 * i, 2, rt::formatUsing(scale.labelTemplate, {tick}));
    const double y = static_cast<double>(i) / 5.0;
    rt::line(st.rt, 0, y, 50, y);
  }
  rt::printAt(st.rt, 12, 2, "Source " + rt::chr(arrow));
}

// Factor f as the k-th polyline of the page: a marker on each level, joined
// level to level.
void drawFactor(Doeview& st, const Scale& scale, int f, int k) {
  rt::Runtime& rt = st.rt;
  rt::printAt(st.rt, 12, 5 * k + 6, plainNumber(f));
  const int levels = levelsOf(st, f);
  double previousX = 0, previousY = 0;
  for (int l = 1; l <= levels; ++l) {
    const double x = 5 * k - 5 + l;
    const double y = static_cast<double>((average(st, f, l) - scale.bottom) / (scale.top - scale.bottom));
    if (l == 1)
      rt::pset(rt, x, y);
    else
      rt::line(rt, previousX, previousY, x, y);
    rt::drawMarker(rt, levelMarker);
    rt::pset(rt, x, y);
    previousX = x;
    previousY = y;
  }
}

void drawSetupTable(Doeview& st, int first, int last) {
  rt::printAt(st.rt, 14, 5, "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4");
  rt::printAt(st.rt, 15, 5, "--   --------------------  ----------  ----------  ----------  ----------");
  for (int f = first; f <= last; ++f) {
    const int row = f - first + 16;
    clippedAt(st, row, 5, rt::formatUsing("##   &", {f, st.block.factorText(2, f)}));
    const int levels = levelsOf(st, f);
    for (int l = 1; l <= levels; ++l) clippedAt(st, row, 12 * l + 20, st.block.factorText(l + 2, f));
  }
}

// Draws page `page` and returns the last factor it shows.
int drawPlotPage(Doeview& st, const Scale& scale, int page) {
  rt::Runtime& rt = st.rt;
  // The cell of the mode in use, whatever cell size was handed over, so the
  // viewport lies on the screen.
  const int cw = rt.graphics.cellWidth, ch = rt.graphics.cellHeight;
  const int first = factorsPerPage * page - 9;
  const int last = std::min(factorsPerPage * page, reportFactorCount(st));
  rt::cls(rt);
  drawFrameLines(st);
  drawPlotPanel(st);
  rt::viewport(rt, 9 * cw, 0, 60 * cw, 11 * ch);
  rt::window(rt, -0.5, -0.05, 50.5, 1.05);
  drawScale(st, scale);
  for (int f = first; f <= last; ++f) drawFactor(st, scale, f, f - first + 1);
  rt::viewportReset(rt);
  rt::windowReset(rt);
  drawSetupTable(st, first, last);
  return last;
}

}  // namespace

void drawPlotPanel(Doeview& st) {
  const ExperimentBlock& b = st.block;
  rt::printAt(st.rt, 1, 63, "Experiment ID:");
  clippedAt(st, 2, 64, b.header(headerText::experimentId));
  rt::printAt(st.rt, 3, 63, "Response: ");
  clippedAt(st, 4, 64, b.header(headerText::response));
  rt::printAt(st.rt, 5, 63, "Units: ");
  clippedAt(st, 6, 64, unitsText(st));
  rt::printAt(st.rt, 8, 63, "<PgUp> List Prev.");
  rt::printAt(st.rt, 9, 63, "<PgDn> List Next");
  rt::printAt(st.rt, 11, 63, "<F10> Hardcopy");
  rt::printAt(st.rt, 12, 63, "<ESC> Exit");
}

void runResponsePlots(Doeview& st) {
  rt::Runtime& rt = st.rt;
  rt.location = reportLocation::responsePlots;
  const Scale scale = plotScale(st);
  rt::showCursor(rt, false);
  if (st.graphicsMode == 2 || st.graphicsMode == 3) rt::screenMode(rt, st.graphicsMode);
  runFactorPages(
      st, reportLocation::responsePlots, [&](int page) { return drawPlotPage(st, scale, page); },
      [&] { printResponsePlots(st); });
  rt::screenMode(rt, 0);
  rt::showCursor(rt, false);
}

}  // namespace doeview
