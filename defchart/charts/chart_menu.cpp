#include "defchart/charts/chart_menu.h"
namespace defchart {
void runChartMenu(Defchart&) {}
void setDefaultRange(Defchart&) {}
void runSampleRangeScreen(Defchart&) {}
}  // namespace defchart
