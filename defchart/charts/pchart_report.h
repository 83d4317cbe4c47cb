// The P-chart's printed data table.
#pragma once

#include <string>

#include "defchart/charts/chart_data.h"
#include "defchart/state.h"

namespace defchart {

// Prints the data table of the series under `title` (the analysis title).
void printPChartTable(Defchart& st, const std::string& title, const SampleSeries& series);

}  // namespace defchart
