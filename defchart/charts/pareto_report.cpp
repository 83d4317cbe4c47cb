#include "defchart/charts/pareto_report.h"
namespace defchart {
void printParetoTables(Defchart&, const ChartRequest&, const SampleSeries&, const CategoryAmountTable&,
                       const std::array<std::string, 81>&) {}
}  // namespace defchart
