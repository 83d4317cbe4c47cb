// The block handed to the report program, built from a checked experiment.
#pragma once

#include "doeview/block/experiment_block.h"
#include "runtime/ui/display_type.h"
#include "standins/anova/experiment_file.h"

namespace anova {

// Text cell of the report program's graphics screen until its configuration
// chooses another.
inline constexpr int defaultCharWidth = rt::ui::monochromeCell.width;
inline constexpr int defaultCharHeight = rt::ui::monochromeCell.height;

// The experiment as the block holds it: the factor table, the layout and the
// responses as texts, the header texts, both recalculation flags set (the
// report program calculates afresh) and the default text cell.
doeview::ExperimentBlock buildBlock(const ExperimentFile& experiment);

}  // namespace anova
