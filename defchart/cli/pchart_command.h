// `defchart pchart`: the P-chart of a study's sample range, with the
// selection screen's choices as options, through the screens' own loading,
// calculation and drawing.
#pragma once

#include <string>

#include "defchart/cli/chart_output.h"
#include "defchart/cli/chart_study.h"

namespace defchart::cli {

struct PChartOptions {
  ChartSource source;
  RangeOptions range;
  std::string basis = "all";  // all, a category number, or block:C1,C2,...
  int limits = 1;             // the limit selection 1 to 4
  std::string pbSpec;         // PB'(%) for selections 3 and 4
  std::string baseline;       // "A-B": PB from these sample records, charted as PB'
  std::string signals;        // "", "we" or "nelson"
  bool failOnSignal = false;
  ChartOutputOptions output;
};

// The exit status of a chart with a signal and --fail-on-signal.
inline constexpr int exitSignalFound = 3;

// Draws the chart and writes it; returns 0, or exitSignalFound. A Failure
// when it cannot be drawn (the reason as the selection screen gives it).
int runPChartCommand(const PChartOptions& options);

}  // namespace defchart::cli
