// The experiment calculation on its largest inputs: 99 trials of 21
// two-level factors with 4 replications, and a two-factor design with every
// interaction; each with a full F table.
#include <benchmark/benchmark.h>

#include <string>

#include "doeview/analysis/anova_calc.h"

namespace {

doeview::FTable syntheticTable() {
  doeview::FTable t;
  for (int r = 1; r <= doeview::fTableRecords; ++r) {
    std::array<float, 16> values{};
    for (int n = 0; n < 16; ++n) values[static_cast<std::size_t>(n)] = 1.0f + static_cast<float>(r % 16 + n) / 8.0f;
    t.records.emplace_back(values);
  }
  return t;
}

doeview::ExperimentBlock largestBlock(int factors, int trials, float designType) {
  doeview::ExperimentBlock b;
  b.factorCount = static_cast<float>(factors);
  b.designType = designType;
  b.trialCount = static_cast<float>(trials);
  b.replicationCount = 4;
  b.layoutRecalc = 1;
  b.responseRecalc = 1;
  for (int f = 1; f <= factors; ++f) b.factorText(1, f) = "2";
  for (int t = 1; t <= trials; ++t) {
    std::string layout;
    for (int f = 1; f <= factors; ++f) layout += static_cast<char>('1' + (((t - 1) >> ((f - 1) % 7)) + f / 7) % 2);
    b.trialLayout[static_cast<std::size_t>(t)] = layout;
    for (int r = 1; r <= 4; ++r) b.response(t, r) = std::to_string(10.0 + t % 13 + r * 0.37 + (t * r) % 5);
  }
  return b;
}

void anovaCalculation(benchmark::State& state) {
  const int criterion = static_cast<int>(state.range(0));
  const doeview::ExperimentBlock b = largestBlock(21, 99, 1);
  const doeview::FTable table = syntheticTable();
  if (doeview::AnalysisResults check; !doeview::runCalculation(b, criterion, table, check).empty()) {
    state.SkipWithError("the benchmark's experiment cannot be analysed");
    return;
  }
  for (auto _ : state) {
    doeview::AnalysisResults results;
    benchmark::DoNotOptimize(doeview::runCalculation(b, criterion, table, results));
    benchmark::DoNotOptimize(results);
  }
}
BENCHMARK(anovaCalculation)->Arg(1)->Arg(3);

void anovaWithInteractions(benchmark::State& state) {
  const doeview::ExperimentBlock b = largestBlock(5, 96, 2);
  const doeview::FTable table = syntheticTable();
  if (doeview::AnalysisResults check; !doeview::runCalculation(b, 1, table, check).empty()) {
    state.SkipWithError("the benchmark's experiment cannot be analysed");
    return;
  }
  for (auto _ : state) {
    doeview::AnalysisResults results;
    benchmark::DoNotOptimize(doeview::runCalculation(b, 1, table, results));
    benchmark::DoNotOptimize(results);
  }
}
BENCHMARK(anovaWithInteractions);

}  // namespace
