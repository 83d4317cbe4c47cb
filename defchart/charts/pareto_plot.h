// The Pareto analysis on the graphics screen: header, category table, bars,
// totals and keys.
#pragma once

#include <array>
#include <string>

#include "defchart/charts/chart_data.h"
#include "defchart/state.h"

namespace defchart {

// Runs the analysis of the request over the series and amounts, draws it
// and waits for Esc or P (P prints the screen, a form feed and, with "WITH"
// on a range analysis, the category list and data table). status:
// chartStatus::drawn, failed (every category empty) or badData (base 0).
// Leaves the screen in graphics mode with graphicsActive set.
// The analysis on a screen already in graphics mode, without the key wait:
// the calculation notice, then, when the analysis can be drawn, the chart.
ParetoResult drawParetoScreen(Defchart& st, const ChartRequest& request, const SampleSeries& series,
                              const CategoryAmountTable& amounts, const std::array<std::string, 81>& names);

void runPareto(Defchart& st, ChartRequest& request, int& status, const SampleSeries& series,
               const CategoryAmountTable& amounts, const std::array<std::string, 81>& names);

}  // namespace defchart
