// The Pareto analysis: category totals, the base of the report type, the
// order from the most to the least frequent category and the shares. Pure
// single-precision arithmetic.
#pragma once

#include "defchart/charts/chart_data.h"

namespace defchart {

// 10 to the power 6, the factor of the parts-per-million report types.
inline constexpr float million = 1e6f;

// Over positions 1 to series.n of the amounts and sizes, for categories 1 to
// `categories` (at most 80) and report type 1 to 4. status failed when
// every category total is 0; badData when the base is 0 otherwise (nothing
// sampled, types 2 and 4).
ParetoResult computePareto(const SampleSeries& series, const CategoryAmountTable& amounts, int categories,
                           int reportType);

// The share of category c in the unit of the report type: total * 100 / base
// (types 1, 2) or total * 10^6 / base (types 3, 4).
float paretoShare(const ParetoResult& r, float total);

}  // namespace defchart
