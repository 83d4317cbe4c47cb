// The P-chart's numbers: the sample fractions, PB, the specified PB', the
// average and smallest sample size, the control limits of the four limit
// selections, sigma and the scale top. Pure single-precision arithmetic,
// in the order of operations the report's figures are defined by.
#pragma once

#include "defchart/charts/chart_data.h"

namespace defchart {

// p + 3 * sqrt((1 - p) * p / n), in single precision.
float upperControlLimit(float p, float n);
// p - 3 * sqrt((1 - p) * p / n), in single precision.
float lowerControlLimit(float p, float n);

// The statistics over samples 1 to series.n (n >= 1). limitSelection 1 to 4;
// specifiedPercent is PB'(%) and is used for selections 3 and 4 only.
// status badData when a sample has a size of 0 or below, a negative count
// or a count above its size (badSample is the first such position; nothing
// else is computed); failed when PB is 0.
PChartStats computePChartStats(const SampleSeries& series, int limitSelection, float specifiedPercent);

}  // namespace defchart
