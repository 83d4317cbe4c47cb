// The response plots on the graphics screen.
#pragma once

#include "doeview/state.h"

namespace doeview {

void runResponsePlots(Doeview& st);

// The panel right of the plot: the experiment ID, the response, the units
// and the keys (rows 1 to 12 from column 63).
void drawPlotPanel(Doeview& st);

}  // namespace doeview
