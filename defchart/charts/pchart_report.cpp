#include "defchart/charts/pchart_report.h"
namespace defchart {
void printPChartTable(Defchart&, const std::string&, const SampleSeries&) {}
}  // namespace defchart
