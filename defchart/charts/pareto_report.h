// The Pareto analysis's printed category list and data table.
#pragma once

#include <array>
#include <string>

#include "defchart/charts/chart_data.h"
#include "defchart/state.h"

namespace defchart {

// Prints the category list page and the data table pages of a range analysis.
void printParetoTables(Defchart& st, const ChartRequest& request, const SampleSeries& series,
                       const CategoryAmountTable& amounts, const std::array<std::string, 81>& names);

}  // namespace defchart
