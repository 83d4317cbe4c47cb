// The chart calculations on their largest inputs: 100 samples, and 100
// groups of 80 categories.
#include <benchmark/benchmark.h>

#include "defchart/charts/pareto_calc.h"
#include "defchart/charts/pchart_calc.h"

namespace {

defchart::SampleSeries fullSeries() {
  defchart::SampleSeries s;
  s.n = defchart::SampleSeries::capacity;
  for (int i = 1; i <= s.n; ++i) {
    s.size[static_cast<std::size_t>(i)] = static_cast<float>(100 + i % 37);
    s.count[static_cast<std::size_t>(i)] = static_cast<float>(i % 11);
  }
  return s;
}

void pChartStatistics(benchmark::State& state) {
  const defchart::SampleSeries s = fullSeries();
  const int selection = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(defchart::computePChartStats(s, selection, 5.0f));
}
BENCHMARK(pChartStatistics)->Arg(1)->Arg(2);

void paretoAnalysis(benchmark::State& state) {
  const defchart::SampleSeries s = fullSeries();
  defchart::CategoryAmountTable t;
  for (int g = 1; g <= 100; ++g)
    for (int c = 1; c <= 80; ++c) t.at(g, c) = static_cast<float>((g * c) % 7);
  for (auto _ : state) benchmark::DoNotOptimize(defchart::computePareto(s, t, 80, 2));
}
BENCHMARK(paretoAnalysis);

}  // namespace
