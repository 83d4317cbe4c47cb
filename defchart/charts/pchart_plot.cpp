#include "defchart/charts/pchart_plot.h"
namespace defchart {
void runPChart(Defchart&, ChartRequest&, int& status, const SampleSeries&) { status = chartStatus::drawn; }
}  // namespace defchart
