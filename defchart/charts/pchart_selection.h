// The P-chart selection screen and its block entry.
#pragma once

#include "defchart/state.h"

namespace defchart {

void runPChartSelectionScreen(Defchart& st);
// Fills st.blockList from the block fields of row 6.
void runBlockEntry(Defchart& st);

}  // namespace defchart
