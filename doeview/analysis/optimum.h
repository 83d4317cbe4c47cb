// The optimal factor combination, its predicted response and confidence
// intervals.
#pragma once

#include "doeview/analysis/analysis_results.h"
#include "doeview/analysis/f_lookup.h"
#include "doeview/block/experiment_block.h"

namespace doeview {

OptimalCombination optimalCombination(const ExperimentBlock& block, int criterion, const FTable& table,
                                      const AnalysisResults& results);

}  // namespace doeview
