// `anova check FILE`: the experiment file read and checked as `anova FILE`
// checks it before it hands over (fields, limits, widths and a balanced
// layout), without writing anything.
#pragma once

#include <string>

#include "standins/anova/cli/experiment_input.h"

namespace anova::cli {

// The one line of a checked experiment: "L8-SEVEN.EXP: 7 factors, 8
// trials, 2 replications, design type 1 (orthogonal array): balanced;
// criteria 1 and 2". Criterion 3 is named when the report program would
// offer it and could form every trial's decibel value.
std::string checkSummary(const std::string& fileName, const ExperimentInput& input);

}  // namespace anova::cli
