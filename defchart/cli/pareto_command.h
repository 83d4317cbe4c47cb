// `defchart pareto`: the Pareto analysis of a study's sample range or of
// all its samples, with the selection screen's choices as options.
#pragma once

#include <string>

#include "defchart/cli/chart_output.h"
#include "defchart/cli/chart_study.h"

namespace defchart::cli {

struct ParetoOptions {
  ChartSource source;
  RangeOptions range;
  int type = 1;                  // the report type 1 to 4
  std::string title = "DEFECT";  // the category title, as typed (UTF-8)
  bool allSamples = false;
  ChartOutputOptions output;
};

// Runs the analysis and writes it; returns 0. A Failure when it cannot be
// drawn (the reason as the selection screen gives it).
int runParetoCommand(const ParetoOptions& options);

}  // namespace defchart::cli
