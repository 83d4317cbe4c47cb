// F ratios, significance levels, pure sums of squares and contributions, and
// pooling items into the error.
#pragma once

#include "doeview/analysis/analysis_results.h"
#include "doeview/analysis/f_lookup.h"
#include "doeview/block/experiment_block.h"

namespace doeview {

// Whether the F side is computed for the error as it stands (errorDF and
// errorMS both non-zero).
bool fValuesComputable(const AnalysisResults& results);
// The F values of every item; does nothing when !fValuesComputable.
void computeFValues(const ExperimentBlock& block, const FTable& table, AnalysisResults& results);
// Rebuilds the error from the unpooled error and results.poolFlags, then
// computes the F values.
void applyPooling(const ExperimentBlock& block, const FTable& table, AnalysisResults& results);
// Percent contribution of item i and of the error.
float itemContribution(const AnalysisResults& results, int item);
float errorContribution(const AnalysisResults& results);
// Whether item i (1 .. itemCount) shows as pooled.
bool itemPooled(const AnalysisResults& results, int item);

}  // namespace doeview
