#include "defchart/charts/pareto_selection.h"
namespace defchart {
void runParetoSelectionScreen(Defchart&) {}
}  // namespace defchart
