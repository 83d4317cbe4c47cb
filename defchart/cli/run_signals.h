// The out-of-control signals of a command-line P-chart: the run rules over
// the charted samples' standardised fractions, as text lines and as JSON.
#pragma once

#include <string>
#include <vector>

#include "defchart/charts/chart_data.h"
#include "defchart/charts/run_rules.h"
#include "defchart/cli/json_values.h"

namespace defchart::cli {

struct ChartSignals {
  bool asked = false;
  RuleSet set = RuleSet::WesternElectric;
  std::vector<RunSignal> found;
};

// rules: "" (none asked), "we" or "nelson". Each sample is standardised
// with its own size around the chart's centre line (PB, or PB').
ChartSignals findChartSignals(const std::string& rules, const PChartStats& stats, const SampleSeries& samples);

// The signals as the text form lists them after the legend ("" when none
// were asked for).
std::string signalsText(const ChartSignals& signals);

// Each signal as {"rule", "definition", "side", "samples", "records"}.
Json signalsJson(const ChartSignals& signals, const SampleSeries& samples);

}  // namespace defchart::cli
