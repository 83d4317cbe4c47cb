// The P-chart on the graphics screen: the header, the plot of the sample
// fractions with the centre line and the control limits, the legend, and the
// keys (Esc back, P to the printer).
//
// The plot frame is fixed in text cells (columns 7 to 40, rows 8 to 16) and
// measured in pixels of the display type's cell; every position is worked
// out in single precision and rounded to a whole pixel, halves to even.
#include "defchart/charts/pchart_plot.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "defchart/charts/chart_screen.h"
#include "defchart/charts/pchart_calc.h"
#include "defchart/charts/pchart_report.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "runtime/format.h"
#include "runtime/graphics.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr std::uint16_t dashed = 0xF0F0;  // four pixels on, four off
constexpr int labelColumn = 42;           // the labels of the lines right of the frame
constexpr int legendColumn = 51;
constexpr int secondLegendColumn = 65;
constexpr int headerColumn = 48;
constexpr char formFeed = 12;
const std::string blockTitle = "(BLOCK)";

int whole(float v) { return static_cast<int>(rt::roundHalfEven(static_cast<double>(v))); }
float real(int v) { return static_cast<float>(v); }

// The plot frame and its scales in pixels.
struct PlotFrame {
  int cw = 8, ch = 8;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, w = 0, h = 0;
  int xmax = 25;
  float top = 1;

  PlotFrame(int cellWidth, int cellHeight, int n, float scaleTop) : cw(cellWidth), ch(cellHeight), top(scaleTop) {
    x0 = whole((7.0f - 0.5f) * real(cw));
    x1 = whole((40.0f - 0.5f) * real(cw));
    y0 = whole((8.0f - 0.5f) * real(ch));
    y1 = whole((16.0f - 0.5f) * real(ch));
    w = x1 - x0;
    h = y1 - y0;
    xmax = ((n - 1) / 25) * 25 + 25;
  }
  // The x pixel of sample position v.
  int plotX(int v) const { return whole(real(x0) + real(w) * real(v) / real(xmax)); }
  // The y pixel of fraction p.
  int plotY(float p) const { return whole(real(y1) - real(h) * p / top); }
  // The text row that holds pixel line y.
  int rowOf(int y) const { return whole((real(y) + real(ch) / 2.0f) / real(ch)); }
  // The level of the drawn x axis, two text rows below the zero of the y scale.
  int axisY() const { return y1 + 2 * ch; }
};

// What runPChart reads from the request.
struct PChartChoices {
  std::string basis;
  int limitSelection = 1;
  float specifiedPercent = 0;  // PB'(%), selections 3 and 4
  int n = 0;
  std::string blockText;  // basis "B": the block's category numbers
};

PChartChoices readRequest(ChartRequest& request) {
  PChartChoices c;
  c.basis = request.entry[chartEntry::basis];
  c.limitSelection = static_cast<int>(rt::roundHalfEven(rt::val(request.entry[chartEntry::limitSelection])));
  if (c.limitSelection == 3 || c.limitSelection == 4)
    c.specifiedPercent = static_cast<float>(rt::val(request.entry[chartEntry::specifiedPercent]));
  c.n = static_cast<int>(rt::roundHalfEven(rt::val(request.entry[chartEntry::samplesCharted])));
  std::string& title = request.entry[chartEntry::analysisTitle];
  if (c.basis == "A") {
    title = "DEFECTIVE";
  } else if (c.basis == "B") {
    c.blockText = title.size() > 7 ? title.substr(7) : std::string{};
    title = blockTitle;
  }
  return c;
}

void writeHeader(Defchart& st, const ChartRequest& request, const SampleSeries& series) {
  writeReportHeading(st, 60, 60);
  lineAt(st, 1, 60, "DATE: " + rt::today(st.rt));
  lineAt(st, 3, headerColumn, "PART NO.: " + st.partDetail[partEntry::number]);
  lineAt(st, 4, headerColumn, "DESCRIPTION: " + st.partDetail[partEntry::description]);
  for (int k = 1; k <= 3; ++k) {
    const std::string& name = st.partDetail[partEntry::titleName(k)];
    lineAt(st, 4 + k, headerColumn, name + ": " + st.partDetail[partEntry::titleContent(k)]);
  }
  lineAt(st, 8, headerColumn, "STUDY NO.:" + request.entry[chartEntry::study]);
  lineAt(st, 9, headerColumn, st.partDetail[partEntry::comment]);
  lineAt(st, 11, headerColumn,
         "SAMPLES " + withoutLeadingBlanks(request.entry[chartEntry::firstSample]) + " - " +
             withoutLeadingBlanks(request.entry[chartEntry::lastSample]));
  lineAt(st, 12, headerColumn, series.date[1] + " TO " + series.date[static_cast<std::size_t>(std::max(series.n, 0))]);
}

void drawAxes(Defchart& st, const PlotFrame& f) {
  rt::line(st.rt, f.x0, f.y0 - 3 * f.ch, f.x0, f.axisY());
  rt::lineFromPen(st.rt, f.x1 + 2 * f.cw, f.axisY());
}

// Six ticks at 0 to 125 % of the top, labelled in per cent.
void drawYScale(Defchart& st, const PlotFrame& f) {
  for (int t = 0; t <= 5; ++t) {
    const int yt = whole(real(f.y1) - real(f.h) * real(t) / 4.0f);
    rt::line(st.rt, f.x0 - 4, yt, f.x0 + 4, yt);
    rt::printAt(st.rt, 16 - 2 * t, 1, rt::formatUsing("##.##", {f.top * real(t) / 4.0f * 100.0f}));
  }
}

// Five ticks on the drawn x axis, labelled with the sample positions.
void drawXScale(Defchart& st, const PlotFrame& f) {
  const int step = f.xmax / 5;
  const int yb = f.axisY();
  for (int s = step; s <= f.xmax; s += step) {
    const int xs = f.plotX(s);
    rt::line(st.rt, xs, yb - 4, xs, yb + 4);
    lineAt(st, 19, whole(real(xs) / real(f.cw)), rt::str(s));
  }
}

void pointBox(Defchart& st, int x, int y) { rt::line(st.rt, x - 1, y - 1, x + 1, y + 1, 1, rt::LineKind::FilledBox); }

// A polyline through the samples with a small filled square on each.
void drawPoints(Defchart& st, const PlotFrame& f, const PChartStats& stats, int n) {
  int x = f.plotX(1), y = f.plotY(stats.p[1]);
  pointBox(st, x, y);
  rt::pset(st.rt, x, y);
  for (int i = 1; i <= n; ++i) {
    x = f.plotX(i);
    y = f.plotY(stats.p[static_cast<std::size_t>(i)]);
    rt::lineFromPen(st.rt, x, y);
    pointBox(st, x, y);
    rt::pset(st.rt, x, y);
  }
}

// A dashed line across the frame at fraction p, labelled right of the frame.
void dashedLevel(Defchart& st, const PlotFrame& f, float p, const std::string& label) {
  const int y = f.plotY(p);
  rt::line(st.rt, f.x0, y, f.x1, y, 1, rt::LineKind::Line, dashed);
  rt::printAt(st.rt, f.rowOf(y), labelColumn, label);
}

void limitTick(Defchart& st, const PlotFrame& f, int i, float p) {
  const int x = f.plotX(i), y = f.plotY(p);
  rt::line(st.rt, x - 2, y, x + 2, y);
}

bool individualSizes(int limitSelection) { return limitSelection == 2 || limitSelection == 4; }

void drawLimits(Defchart& st, const PlotFrame& f, const PChartStats& stats, int n) {
  const bool specified = stats.limitSelection >= 3;
  const std::string centre = specified ? "PB'" : "PB";
  if (!individualSizes(stats.limitSelection)) {
    dashedLevel(st, f, stats.ucl, "UCL");
    dashedLevel(st, f, stats.pbSpec, centre);
    dashedLevel(st, f, stats.lcl, "LCL");
    return;
  }
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    limitTick(st, f, i, stats.ucli[k]);
    if (stats.lcli[k] > 0) limitTick(st, f, i, stats.lcli[k]);
  }
  dashedLevel(st, f, stats.pbSpec, centre);
}

std::string percent(float fraction) { return rt::formatUsing("##.##", {fraction * 100.0f}); }

void drawLegend(Defchart& st, const PChartStats& stats, const std::string& title, const std::string& blockText) {
  const int sel = stats.limitSelection;
  if (!individualSizes(sel)) {
    rt::printAt(st.rt, 14, legendColumn, rt::formatUsing("AVERAGE SAMPLE SIZE=######", {stats.nbar}));
    rt::printAt(st.rt, 15, legendColumn, rt::formatUsing("UCL=##.##", {stats.ucl * 100.0f}));
    rt::printAt(st.rt, 15, secondLegendColumn, rt::formatUsing("LCL=##.##", {stats.lcl * 100.0f}));
    rt::printAt(st.rt, 16, legendColumn, (sel == 1 ? "PB=" : "PB'=") + percent(stats.pbSpec));
    rt::printAt(st.rt, 16, secondLegendColumn, rt::formatUsing("SIGMA=##.###", {stats.sigma * 100.0f}));
  } else {
    rt::printAt(st.rt, 16, legendColumn, (sel == 2 ? "PB=" : "P'=") + percent(stats.pbSpec));
  }
  rt::printAt(st.rt, 18, 49, sel <= 2 ? "* CONTROL LIMITS CALCULATED" : "* CONTROL LIMITS SPECIFIED");
  rt::printAt(st.rt, 20, 49, "ANALYSIS BASED ON");
  rt::printAt(st.rt, 21, 49, "NUMBER " + title);
  if (title == blockTitle) {
    rt::print(st.rt, ":");
    rt::printAt(st.rt, 22, headerColumn, blockText);
  }
}

void drawPlot(Defchart& st, const PChartStats& stats, int n, const std::string& title, const std::string& blockText) {
  const PlotFrame f(st.cellWidth, st.cellHeight, n, stats.top);
  rt::printAt(st.rt, 5, 2, "P(%)");
  rt::printAt(st.rt, 5, 22, "P-CHART");
  rt::printAt(st.rt, 6, 22, "-------");
  drawAxes(st, f);
  drawYScale(st, f);
  drawXScale(st, f);
  drawPoints(st, f, stats, n);
  drawLimits(st, f, stats, n);
  drawLegend(st, stats, title, blockText);
}

}  // namespace

PChartStats drawPChartScreen(Defchart& st, ChartRequest& request, const SampleSeries& series, SampleSeries& samples,
                             const float* specifiedPercent) {
  const PChartChoices choices = readRequest(request);
  samples = series;
  samples.n = std::clamp(choices.n, 0, SampleSeries::capacity);
  writeHeader(st, request, samples);
  if (samples.n < 1) {
    // No samples: there is no PB to plot.
    PChartStats none;
    none.status = chartStatus::failed;
    return none;
  }
  const float percent = specifiedPercent != nullptr ? *specifiedPercent : choices.specifiedPercent;
  const PChartStats stats = computePChartStats(samples, choices.limitSelection, percent);
  if (stats.status == chartStatus::drawn)
    drawPlot(st, stats, samples.n, request.entry[chartEntry::analysisTitle], choices.blockText);
  return stats;
}

ChartPoint pchartPointPixel(const Defchart& st, const PChartStats& stats, int n, int i) {
  const PlotFrame f(st.cellWidth, st.cellHeight, n, stats.top);
  return {f.plotX(i), f.plotY(stats.p[static_cast<std::size_t>(i)])};
}

void runPChart(Defchart& st, ChartRequest& request, int& status, const SampleSeries& series, long* badSample) {
  ChartErrorScope errors(st);
  status = chartStatus::drawn;
  enterChartGraphics(st);
  SampleSeries samples;
  const PChartStats stats = drawPChartScreen(st, request, series, samples);
  status = stats.status;
  if (status == chartStatus::badData && badSample != nullptr)
    *badSample = samples.record[static_cast<std::size_t>(stats.badSample)];
  if (status != chartStatus::drawn) return;
  if (!waitEscOrPrint(st)) return;
  printScreen(st);
  rt::lprint(st.rt, std::string(1, formFeed));
  if (request.entry[chartEntry::dataTable] == "WITH")
    printPChartTable(st, request.entry[chartEntry::analysisTitle], samples);
}

}  // namespace defchart
