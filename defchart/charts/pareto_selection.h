// The Pareto selection screen.
#pragma once

#include "defchart/state.h"

namespace defchart {

void runParetoSelectionScreen(Defchart& st);

}  // namespace defchart
