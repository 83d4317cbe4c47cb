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
void runPChart(Defchart& st, ChartRequest& request, int& status, const SampleSeries& series,
               long* badSample = nullptr);

}  // namespace defchart
