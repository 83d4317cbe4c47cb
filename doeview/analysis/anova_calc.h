// The analysis of variance: totals, factors (with their level averages and
// the idle-column method), interactions, error and the higher-order row,
// then the F values. Pure calculation: no screen and no file.
#pragma once

#include <string>

#include "doeview/analysis/analysis_results.h"
#include "doeview/analysis/f_lookup.h"
#include "doeview/block/experiment_block.h"

namespace doeview {

// The whole calculation for `criterion` (1 .. 3) on a checked block: the
// transformation, the level averages, the sums of squares, and the F values.
// `results` is rebuilt whole. Returns empty, or one line naming the cause
// when it cannot be carried out (a level no trial uses, equal replications
// under criterion 3, a row without degrees of freedom, a sum of squares
// below zero beyond rounding, which an unbalanced layout gives); the results
// are then as at the start of the program (all zero).
std::string runCalculation(const ExperimentBlock& block, int criterion, const FTable& table, AnalysisResults& results);

}  // namespace doeview
