// The Pareto analysis on the graphics screen: the calculation notice, the
// bars with their axes and quarter ticks, the category table, the totals,
// the header, and the keys Esc and P.
#include "defchart/charts/pareto_plot.h"

#include <string>

#include "defchart/charts/chart_screen.h"
#include "defchart/charts/pareto_calc.h"
#include "defchart/charts/pareto_report.h"
#include "defchart/shell/frame.h"
#include "runtime/format.h"
#include "runtime/graphics.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

// The bar area is fixed in text cells: columns 52 to 74, rows 9 to S + 8.
constexpr int barLeftColumn = 52;
constexpr int barRightColumn = 74;
constexpr int firstBarRow = 9;

// The pixel geometry of the bars on the display's cells.
struct BarArea {
  float cw = 8;
  float ch = 8;
  int lastRow = firstBarRow;  // L
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float pct1 = 0;  // the scale's end: the largest category's percentage of the base

  // The products are never negative: their whole part drops the fraction.
  int colToX(int c) const { return static_cast<int>(cw * (static_cast<float>(c) - 0.5f)); }
  // Gives the middle of the text row, so the drawing lines up with text printed by cell. Row 9
  // lies at y 119 with 14-pixel cells and at y 68 with 8-pixel cells.
  int rowToY(int r) const { return static_cast<int>(ch * (static_cast<float>(r) - 0.5f)); }
  // Maps 0 to x0 and pct1 to x1, linearly between. With 8-pixel columns x0 is 412 and x1 is 588,
  // so half of pct1 falls at 500. pct1 is a divisor and must not be 0; a result with status drawn
  // has a top total and a base other than 0.
  int barX(float v) const {
    const float x = static_cast<float>(x0) + static_cast<float>(x1 - x0) * v / pct1;
    return static_cast<int>(rt::roundHalfEven(static_cast<double>(x)));
  }
};

// Expects a result that can be drawn, with at least one category shown. Five categories shown give
// a last row of 13, on which the horizontal axis and the text below the chart depend.
BarArea barArea(const Defchart& st, const ParetoResult& r) {
  BarArea a;
  a.cw = static_cast<float>(st.cellWidth);
  a.ch = static_cast<float>(st.cellHeight);
  a.lastRow = r.shown + 8;
  a.x0 = a.colToX(barLeftColumn);
  a.x1 = a.colToX(barRightColumn);
  a.y0 = a.rowToY(firstBarRow);
  a.y1 = a.rowToY(a.lastRow);
  a.pct1 = r.pct1;
  return a;
}

bool inPercent(const ParetoResult& r) { return r.reportType <= 2; }

// Steps 4 to 6: the axes, the quarter ticks and one box per category shown.
void drawBars(Defchart& st, const ParetoResult& r, const BarArea& a) {
  // The vertical axis runs t pixels below the middle of the last row, and the horizontal axis
  // continues from the point where that line ended. The two calls must therefore stay together and
  // in this order.
  const bool tall = st.cellHeight == 14;
  const int t = tall ? 4 : 1;
  rt::line(st.rt, a.x0, a.y0, a.x0, a.y1 + t);
  rt::lineFromPen(st.rt, a.x1, a.y1 + t);
  // The fourth tick falls on x1, the end of the longest bar, because the scale ends at the largest
  // category's percentage and not at 100. With x0 at 412 and x1 at 588 the ticks stand at 456,
  // 500, 544 and 588.
  for (int q = 1; q <= 4; ++q) {
    const int xq = a.barX(a.pct1 * static_cast<float>(q) / 4.0f);
    if (tall) {
      rt::line(st.rt, xq, a.y1 + 2, xq, a.y1 + 6);
    } else {
      rt::line(st.rt, xq, a.y1 - 1, xq, a.y1 + 3);
    }
  }
  for (int k = 1; k <= r.shown; ++k) {
    const int yk = a.rowToY(firstBarRow + k - 1);
    // The share is a percentage for the parts-per-million types too, because barX scales against
    // pct1, which is also a percentage. paretoShare would give those types values 10000 times too
    // large for this scale.
    const float share = r.total[static_cast<std::size_t>(r.order[static_cast<std::size_t>(k)])] * 100.0f / r.base;
    // The box spans from 4 pixels above the row's middle down to the middle, so bar k stands
    // beside table row k. The first bar reaches x1 exactly, since its share is pct1.
    rt::line(st.rt, a.x0, yk - 4, a.barX(share), yk, 1, rt::LineKind::Box);
  }
}

// Steps 7 to 9: the column headings, one table row per category shown and
// the totals line.
void drawTable(Defchart& st, const ParetoResult& r, const std::string& title, int lastRow,
               const std::array<std::string, 81>& names) {
  rt::printAt(st.rt, 8, 1, rt::formatUsing("& TYPE", {title}));
  rt::printAt(st.rt, 7, 36, rt::formatUsing("&S", {title}));
  rt::printAt(st.rt, 8, 38, inPercent(r) ? "#       %" : "#      PPM");
  // The name field fills columns 1 to 30, so the amounts start in column 31, where the totals line
  // below prints as well. The widths of the two sets of pictures must be changed together to keep
  // the columns aligned.
  const char* row = inPercent(r) ? "\\                            \\#######      ##.##"
                                 : "\\                            \\#######    ####,###";
  for (int k = 1; k <= r.shown; ++k) {
    const auto c = static_cast<std::size_t>(r.order[static_cast<std::size_t>(k)]);
    rt::printAt(st.rt, firstBarRow + k - 1, 1,
                rt::formatUsing(row, {names[c], r.total[c], paretoShare(r, r.total[c])}));
  }
  rt::printAt(st.rt, lastRow + 2, 1, rt::formatUsing("TOTAL SAMPLED: ##,###,###", {r.totalSampled}));
  // Types 2 and 4 are based on the quantity sampled, so the sum of all categories is itself shown
  // as a share. For types 1 and 3 that share would be the whole, and the base, which is the sum,
  // is printed as a count instead.
  switch (r.reportType) {
    case 2:
      rt::printAt(st.rt, lastRow + 2, 31, rt::formatUsing("             ##.##", {paretoShare(r, r.sumOfTotals)}));
      break;
    case 4:
      rt::printAt(st.rt, lastRow + 2, 31, rt::formatUsing("           ####,###", {paretoShare(r, r.sumOfTotals)}));
      break;
    default: rt::printAt(st.rt, lastRow + 2, 31, rt::formatUsing("#######", {r.base})); break;
  }
}

// Step 10: the report heading, the part, the samples and the study.
void drawHeader(Defchart& st, const ChartRequest& request, const SampleSeries& series) {
  const auto& e = request.entry;
  const auto& part = st.partDetail;
  // The entry holds the number of records as text; an empty or zero entry means the analysis
  // covers a sample range.
  const bool allSamples = rt::val(e[chartEntry::allSamples]) > 0;
  // The date begins in column 65, so a heading may fill 64 columns. One of 64 characters starts in
  // column 1; one of 65 gives 0.5, which rounds to 0, and is cut to 64.
  writeReportHeading(st, 66, 65);
  rt::printAt(st.rt, 1, 65, "DATE: " + rt::today(st.rt));
  rt::printAt(st.rt, 2, 2, "PART NUMBER: " + part[partEntry::number]);
  rt::printAt(st.rt, 2, 45, "DESCRIPTION: " + part[partEntry::description]);
  rt::printAt(st.rt, 3, 2, part[partEntry::titleName(1)] + ": " + part[partEntry::titleContent(1)]);
  // For all samples the closing date is taken from position 2 of the series, whatever its length;
  // for a range it is that of the last position.
  const auto last = static_cast<std::size_t>(allSamples ? 2 : series.n);
  rt::printAt(st.rt, 3, 45, series.date[1] + " TO " + series.date[last]);
  rt::printAt(st.rt, 4, 2, part[partEntry::titleName(2)] + ": " + part[partEntry::titleContent(2)]);
  rt::printAt(st.rt, 4, 45,
              allSamples ? "SAMPLE  1 TO " + e[chartEntry::allSamples]
                         : "SAMPLE " + e[chartEntry::firstSample] + " TO " + e[chartEntry::lastSample]);
  rt::printAt(st.rt, 5, 2, part[partEntry::titleName(3)] + ": " + part[partEntry::titleContent(3)]);
  rt::printAt(st.rt, 5, 45, "STUDY NO.: " + e[chartEntry::study]);
  rt::printAt(st.rt, 6, 2, part[partEntry::comment]);
}

void drawPareto(Defchart& st, const ChartRequest& request, const SampleSeries& series, const ParetoResult& r,
                const std::array<std::string, 81>& names) {
  const BarArea a = barArea(st, r);
  const std::string& title = request.entry[chartEntry::categoryTitle];
  rt::printAt(st.rt, 8, 60, "PARETO ANALYSIS");
  rt::printAt(st.rt, a.lastRow, 77, inPercent(r) ? "(%)" : "PPM");
  switch (r.reportType) {
    case 1: rt::printAt(st.rt, a.lastRow + 2, 52, rt::formatUsing(" % OF TOTAL &S", {title})); break;
    case 2: rt::printAt(st.rt, a.lastRow + 2, 52, "  % OF TOTAL SAMPLED"); break;
    case 3: rt::printAt(st.rt, a.lastRow + 2, 52, rt::formatUsing("PPM OF TOTAL &S", {title})); break;
    default: rt::printAt(st.rt, a.lastRow + 2, 52, "  PPM OF TOTAL SAMPLED"); break;
  }
  drawBars(st, r, a);
  drawTable(st, r, title, a.lastRow, names);
  drawHeader(st, request, series);
}

}  // namespace

// The request's numbers are text and are rounded half to even after conversion to single
// precision. The category count is clamped later by computePareto, but the report type is passed
// on as it is.
ParetoResult drawParetoScreen(Defchart& st, const ChartRequest& request, const SampleSeries& series,
                              const CategoryAmountTable& amounts, const std::array<std::string, 81>& names) {
  lineAt(st, 10, 28, "PERFORMING CALCULATIONS");
  lineAt(st, 12, 34, "PLEASE WAIT");
  rt::showWhileWorking(st.rt);
  const auto& e = request.entry;
  const auto categories =
      static_cast<int>(rt::roundHalfEven(static_cast<double>(static_cast<float>(rt::val(e[chartEntry::categories])))));
  const auto reportType =
      static_cast<int>(rt::roundHalfEven(static_cast<double>(static_cast<float>(rt::val(e[chartEntry::reportType])))));
  const ParetoResult r = computePareto(series, amounts, categories, reportType);
  // Returns before the screen is cleared, so the notice stays up and no drawing code sees a base
  // or scale of 0.
  if (r.status != chartStatus::drawn) return r;
  rt::cls(st.rt);
  drawPareto(st, request, series, r, names);
  return r;
}

void runPareto(Defchart& st, ChartRequest& request, int& status, const SampleSeries& series,
               const CategoryAmountTable& amounts, const std::array<std::string, 81>& names) {
  // Declared before the graphics mode is entered so that errors there already reach the chart
  // handler. Its destructor puts the previous handler back on each return below.
  ChartErrorScope errors(st);
  enterChartGraphics(st);
  status = chartStatus::drawn;
  const ParetoResult r = drawParetoScreen(st, request, series, amounts, names);
  // No key is awaited here: the selection screen turns the status into its message after it has
  // restored the text screen.
  if (r.status != chartStatus::drawn) {
    status = r.status;
    return;
  }
  const auto& e = request.entry;
  if (!waitEscOrPrint(st)) return;
  printScreen(st);
  rt::lprint(st.rt, "\x0c");
  // The tables have one column per series position and are left out for an all-samples analysis,
  // whose series comes from the grouped loader.
  if (e[chartEntry::dataTable] == "WITH" && rt::val(e[chartEntry::allSamples]) == 0)
    printParetoTables(st, request, series, amounts, names);
}

}  // namespace defchart
