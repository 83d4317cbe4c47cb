#include "defchart/charts/pchart_selection.h"
namespace defchart {
void runPChartSelectionScreen(Defchart&) {}
void runBlockEntry(Defchart&) {}
}  // namespace defchart
