// The analysed value of each trial for the chosen criterion, and the level
// averages of the factors.
#pragma once

#include <string>

#include "doeview/analysis/analysis_results.h"
#include "doeview/block/experiment_block.h"

namespace doeview {

// Fills analysisReplications and trialValue; empty, or the cause when a
// value cannot be formed (all replications of a trial equal under
// criterion 3).
std::string transformResponses(const ExperimentBlock& block, int criterion, AnalysisResults& results);

}  // namespace doeview
