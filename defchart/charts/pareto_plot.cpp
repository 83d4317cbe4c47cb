#include "defchart/charts/pareto_plot.h"
namespace defchart {
void runPareto(Defchart&, ChartRequest&, int& status, const SampleSeries&, const CategoryAmountTable&,
               const std::array<std::string, 81>&) {
  status = chartStatus::drawn;
}
}  // namespace defchart
