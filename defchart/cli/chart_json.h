// The JSON forms of the command-line P-chart and Pareto analysis (field
// names in docs/EXCHANGE.md, "Charts").
#pragma once

#include <array>
#include <string>

#include "defchart/charts/chart_data.h"
#include "defchart/cli/chart_study.h"
#include "defchart/cli/json_values.h"
#include "defchart/cli/run_signals.h"
#include "defchart/cli/session.h"

namespace defchart::cli {

// A single-precision number as JSON: the shortest decimal that reads back as
// the same float ("0.0412", not 0.041200000792741776).
Json singleNumber(float value);

// What a P-chart was asked for, besides the request's entries.
struct PChartAsked {
  SampleRange range;
  std::string basis;            // "all", "category", "block"
  std::vector<int> categories;  // category or block numbers
  bool baseline = false;
  SampleRange baselineRange;
  int baselineSamples = 0;
  float baselinePb = 0;
};

Json pchartJson(const Session& s, const ChartRequest& request, const PChartAsked& asked, const PChartStats& stats,
                const SampleSeries& samples, const ChartSignals& signals);

Json paretoJson(const Session& s, const ChartRequest& request, const SampleRange& range, bool allSamples,
                const ParetoResult& r, const SampleSeries& series, const std::array<std::string, 81>& names);

}  // namespace defchart::cli
