// The P-chart on the graphics screen: header, plot, limits, legend and keys.
#pragma once

#include "defchart/charts/chart_data.h"
#include "defchart/state.h"

namespace defchart {

// Draws the P-chart of the series as the request asks and waits for Esc or
// P (P prints the screen, a form feed and, with "WITH", the data table).
// status: chartStatus::drawn, failed (PB = 0) or badData, for which
// badSample (when given) gets the record number of the first bad sample;
// the header is drawn in every case. Leaves the screen in graphics mode
// with graphicsActive set; the caller restores text mode.
// The chart screen without the key wait, on a screen already in graphics
// mode: the header, and when the statistics can be drawn the plot, the
// limits and the legend. The request's title entry is set as runPChart sets
// it; `samples` gets the series as charted (its first N positions). With
// `specifiedPercent` the specified limits are at that PB'(%) instead of
// the request's. status failed when N < 1.
PChartStats drawPChartScreen(Defchart& st, ChartRequest& request, const SampleSeries& series, SampleSeries& samples,
                             const float* specifiedPercent = nullptr);

// A pixel of the graphics screen.
struct ChartPoint {
  int x = 0;
  int y = 0;
};
// The centre of sample i's point on the chart of `stats` over n samples.
ChartPoint pchartPointPixel(const Defchart& st, const PChartStats& stats, int n, int i);

void runPChart(Defchart& st, ChartRequest& request, int& status, const SampleSeries& series, long* badSample = nullptr);

}  // namespace defchart
