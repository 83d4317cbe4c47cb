// The experiment report program: the calculation on its largest inputs (99
// trials of 21 two-level factors with 4 replications, a two-factor design
// with every interaction), and on an L27 experiment of 13 three-level
// factors with 4 replications, whose printed ANOVA report is timed too.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "doeview/analysis/anova_calc.h"
#include "doeview/analysis/significance.h"
#include "doeview/reports/anova_report.h"
#include "doeview/state.h"
#include "runtime/runtime.h"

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

// The F-TABLE of the package this build makes (the ftable target), or the
// synthetic table when it has not been made; the label says which.
doeview::FTable packageTable(benchmark::State& state) {
  std::ifstream in(std::filesystem::path(QC_PACKAGE_DIR) / doeview::fTableFileName, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  doeview::FTable t = doeview::decodeFTable(bytes);
  if (in && t.problem.empty()) {
    state.SetLabel("package F-TABLE");
    return t;
  }
  state.SetLabel("synthetic F-TABLE");
  return syntheticTable();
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

// The L27 orthogonal array: trial t stands for (a, b, c) with t - 1 =
// 9a + 3b + c, and each of the 13 columns is a linear form x*a + y*b + z*c
// over the integers mod 3 (one (x, y, z) per line through the origin of
// that space), its level the form's value + 1. Every column has each level
// in 9 trials and every pair of columns each pair of levels in 3.
constexpr std::array<std::array<int, 3>, 13> l27Columns{{{1, 0, 0},
                                                         {0, 1, 0},
                                                         {1, 1, 0},
                                                         {1, 2, 0},
                                                         {0, 0, 1},
                                                         {1, 0, 1},
                                                         {1, 0, 2},
                                                         {0, 1, 1},
                                                         {1, 1, 1},
                                                         {1, 2, 2},
                                                         {0, 1, 2},
                                                         {1, 2, 1},
                                                         {1, 1, 2}}};

// 13 three-level factors on the L27 array, 4 replications, design type 1
// (no interactions), with the header texts and factor names a report prints.
doeview::ExperimentBlock l27Block() {
  doeview::ExperimentBlock b;
  b.factorCount = 13;
  b.designType = 1;
  b.trialCount = 27;
  b.replicationCount = 4;
  b.layoutRecalc = 1;
  b.responseRecalc = 1;
  b.header(doeview::headerText::experimentId) = "L27-BENCH";
  b.header(doeview::headerText::department) = "MOULDING";
  b.header(doeview::headerText::setUpBy) = "A. SMITH";
  b.header(doeview::headerText::recordedBy) = "B. JONES";
  b.header(doeview::headerText::response) = "STRENGTH";
  b.header(doeview::headerText::units) = "MPA";
  b.header(doeview::headerText::samplingMethod) = "FOUR PARTS A RUN";
  b.header(doeview::headerText::fixedSetup) = "PRESS 4";
  b.header(doeview::headerText::specialInstructions) = "NONE";
  for (int f = 1; f <= 13; ++f) {
    b.factorText(1, f) = "3";
    b.factorText(2, f) = "FACTOR " + std::to_string(f);
    for (int l = 1; l <= 3; ++l) b.factorText(l + 2, f) = "L" + std::to_string(l);
  }
  for (int t = 1; t <= 27; ++t) {
    const int abc[3] = {(t - 1) / 9, (t - 1) / 3 % 3, (t - 1) % 3};
    std::string layout;
    double effect = 0;
    for (int f = 0; f < 13; ++f) {
      const auto& col = l27Columns[static_cast<std::size_t>(f)];
      const int level = (col[0] * abc[0] + col[1] * abc[1] + col[2] * abc[2]) % 3 + 1;
      layout += static_cast<char>('0' + level);
      effect += (f % 4 + 1) * 0.5 * (level - 2);
    }
    b.trialLayout[static_cast<std::size_t>(t)] = layout;
    for (int r = 1; r <= 4; ++r)
      b.response(t, r) = std::to_string(50.0 + effect + r * 0.21 + ((t * 7 + r * 3) % 5) * 0.13);
  }
  return b;
}

void timeCalculation(benchmark::State& state, const doeview::ExperimentBlock& b, int criterion,
                     const doeview::FTable& table) {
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

// Goal: the calculation on its largest inputs, well under a key's time.
// Arg: the criterion (1 maximize the response, 3 minimize variability).
void anovaCalculation(benchmark::State& state) {
  timeCalculation(state, largestBlock(21, 99, 1), static_cast<int>(state.range(0)), syntheticTable());
}
BENCHMARK(anovaCalculation)->Arg(1)->Arg(3);

// Goal: the calculation with every two-factor interaction, well under a key's time.
void anovaWithInteractions(benchmark::State& state) {
  timeCalculation(state, largestBlock(5, 96, 2), 1, syntheticTable());
}
BENCHMARK(anovaWithInteractions);

// Goal: the whole calculation of the L27 experiment (transformation, level
// averages, ANOVA, F values and their significance from the F table) under
// 5 ms. Arg: the criterion (1 maximize, 2 minimize, 3 minimize variability).
void l27Calculation(benchmark::State& state) {
  timeCalculation(state, l27Block(), static_cast<int>(state.range(0)), packageTable(state));
}
BENCHMARK(l27Calculation)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Goal: the printed ANOVA report of the calculated L27 experiment (banner,
// experiment header, the 13 items, error and total rows) written to the
// runtime's printer (rt.printer.bytes, the in-memory printer) under 5 ms.
// Arg: the criterion.
void l27AnovaReport(benchmark::State& state) {
  rt::Runtime rt;
  rt.fixedDate = "12-22-2026";
  rt.printer.setting = {};
  doeview::Doeview st(rt);
  st.config.reportTitle = "ACME PLANT";
  st.block = l27Block();
  st.criterion = static_cast<int>(state.range(0));
  st.fTable = packageTable(state);
  // Under criterion 3 each trial gives one value and the 13 factors take
  // all 26 degrees of freedom: the report prints no F values then.
  if (!doeview::runCalculation(st.block, st.criterion, st.fTable, st.results).empty() ||
      doeview::fValuesComputable(st.results) != (st.criterion != 3)) {
    state.SkipWithError("the benchmark's experiment cannot be analysed");
    return;
  }
  std::size_t printed = 0;
  for (auto _ : state) {
    rt.printer.bytes.clear();
    doeview::printAnovaTable(st);
    printed = rt.printer.bytes.size();
  }
  if (rt.printer.bytes.find("FACTOR 13") == std::string::npos) state.SkipWithError("the report lacks factor 13");
  state.counters["bytes"] = static_cast<double>(printed);
}
BENCHMARK(l27AnovaReport)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
