// The charts: their calculations alone, each chart calculated and drawn on
// the graphics screen (rt.graphics and rt.screen) as the chart routines do
// it, and the key on the selection screen that loads the samples from the
// record files, calculates and draws the chart.
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bench/defchart_data.h"
#include "bench/key_driver.h"
#include "defchart/charts/pareto_calc.h"
#include "defchart/charts/pareto_plot.h"
#include "defchart/charts/pchart_calc.h"
#include "defchart/charts/pchart_plot.h"
#include "defchart/charts/sample_loading.h"
#include "defchart/data/part_directory.h"
#include "defchart/state.h"
#include "runtime/format.h"
#include "runtime/runtime.h"

namespace {

defchart::SampleSeries fullSeries() {
  defchart::SampleSeries s;
  s.n = defchart::SampleSeries::capacity;
  for (int i = 1; i <= s.n; ++i) {
    s.date[static_cast<std::size_t>(i)] = "10-" + std::to_string(10 + i % 18) + "-2026";
    s.size[static_cast<std::size_t>(i)] = static_cast<float>(100 + i % 37);
    s.count[static_cast<std::size_t>(i)] = static_cast<float>(i % 11);
  }
  return s;
}

defchart::CategoryAmountTable fullAmountTable() {
  defchart::CategoryAmountTable t;
  for (int g = 1; g <= 100; ++g)
    for (int c = 1; c <= 80; ++c) t.at(g, c) = static_cast<float>((g * c) % 7);
  return t;
}

// Goal: the P-chart statistics of 100 samples, well under the 1 ms of the
// whole chart. Arg: the limit selection (1 average size, 2 individual sizes).
void pChartStatistics(benchmark::State& state) {
  const defchart::SampleSeries s = fullSeries();
  const int selection = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(defchart::computePChartStats(s, selection, 5.0f));
}
BENCHMARK(pChartStatistics)->Arg(1)->Arg(2);

// Goal: the Pareto analysis of 100 groups of 80 categories (an all-samples
// analysis of 400 records), well under the 1 ms of the whole chart.
void paretoAnalysis(benchmark::State& state) {
  const defchart::SampleSeries s = fullSeries();
  const defchart::CategoryAmountTable t = fullAmountTable();
  for (auto _ : state) benchmark::DoNotOptimize(defchart::computePareto(s, t, 80, 2));
}
BENCHMARK(paretoAnalysis);

// A part in memory for the chart routines: display type "C" (640 by 200,
// Arg 0) or "H" (720 by 348, Arg 1), a console on which Esc is always
// waiting, so that each chart routine returns as soon as it is drawn.
struct ChartProgram {
  rt::Runtime rt;
  defchart::Defchart st{rt};
  explicit ChartProgram(bool tall) {
    rt.fixedDate = "12-22-2026";
    rt.printer.setting = {};
    rt.console.keyWaiting = [](rt::Runtime&, int) { return true; };
    rt.console.takeKey = [](rt::Runtime&) { return rt::keys::esc; };
    st.config.displayType = tall ? "H" : "C";
    st.cellWidth = tall ? 9 : 8;
    st.cellHeight = tall ? 14 : 8;
    st.config.reportHeading = "ACME QUALITY REPORT";
    st.partDetail[1] = "WIDGET";
    st.partDetail[2] = "GREEN WIDGET";
    st.currentStudy = 1;
  }
};

// Goal: a P-chart of 100 samples calculated and drawn (header, axes,
// scales, points, centre line and limits, legend) under 1 ms. Args: the
// display (0 "C", 1 "H") and the limit selection (1: one pair of limits,
// 2: limits per sample).
void pChartDrawn(benchmark::State& state) {
  ChartProgram p(state.range(0) != 0);
  const defchart::SampleSeries series = fullSeries();
  defchart::ChartRequest request;
  auto& e = request.entry;
  e[1] = "A";
  e[2] = std::to_string(state.range(1));
  e[3] = "0";
  e[4] = rt::str(1);
  e[5] = rt::str(100);
  e[6] = rt::str(1);
  e[7] = rt::str(100);
  e[9] = "WITHOUT";
  int status = -1;
  for (auto _ : state) {
    defchart::runPChart(p.st, request, status, series);
    benchmark::DoNotOptimize(p.rt.graphics.pixels.data());
  }
  if (status != defchart::chartStatus::drawn) state.SkipWithError("the P-chart was not drawn");
}
BENCHMARK(pChartDrawn)
    ->ArgNames({"tall", "limits"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);

// Goal: the Pareto analysis of 400 sample records (100 groups of four, 80
// categories) calculated and drawn (bars, category table, totals, header)
// under 1 ms. Arg: the display (0 "C", 1 "H").
void paretoDrawn(benchmark::State& state) {
  ChartProgram p(state.range(0) != 0);
  const defchart::SampleSeries series = fullSeries();
  const defchart::CategoryAmountTable amounts = fullAmountTable();
  std::array<std::string, 81> names{};
  for (int c = 1; c <= 80; ++c) names[static_cast<std::size_t>(c)] = "CAT " + std::to_string(c);
  defchart::ChartRequest request;
  auto& e = request.entry;
  e[1] = "DEFECT";
  e[2] = "1";
  e[3] = "80";
  e[4] = rt::str(1);
  e[6] = rt::str(1);
  e[7] = rt::str(100);
  e[8] = rt::str(100);
  e[9] = "WITHOUT";
  e[10] = rt::str(400);
  int status = -1;
  for (auto _ : state) {
    defchart::runPareto(p.st, request, status, series, amounts, names);
    benchmark::DoNotOptimize(p.rt.graphics.pixels.data());
  }
  if (status != defchart::chartStatus::drawn) state.SkipWithError("the Pareto analysis was not drawn");
}
BENCHMARK(paretoDrawn)->ArgName("tall")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The chart program with part WIDGET (`categories` reserved and in use)
// retrieved, its study 1 holding 400 samples with their category-amount
// records, at the reports menu (F8). The whole program runs, from SP.DAT on.
void runAtReportsMenu(benchmark::State& state, int categories, const std::string& keysAfterMenu,
                      const std::vector<bench::Step>& cycle, int row, int column, const std::string& expected) {
  bench::DefchartWorkDir dir;
  dir.addPart("WIDGET", categories);
  dir.fillFirstStudy(400, {{1, 400}});
  rt::Runtime rt;
  bench::KeyDriver keys(state, "{F4}1{ENTER}{F8}" + keysAfterMenu, cycle);
  dir.runProgram(rt, [&](const std::function<void()>& program) { keys.run(rt, program); });
  keys.expectScreen(rt, row, column, expected);
}

// Goal: F5 on the P-chart selection screen, which reads the 100 samples of
// the range (301 to 400) from the study file, calculates and draws the
// chart, under 1 ms. Esc back to the selection screen is not timed.
void pChartKey(benchmark::State& state) {
  runAtReportsMenu(state, 80, "{F3}301{ENTER}{ENTER}{F1}", {bench::timed("{F5}"), bench::untimed("{ESC}")}, 4, 4,
                   "P-Chart         - Samples 301 to 400 ");
}
BENCHMARK(pChartKey)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Goal: F5 on the Pareto selection screen after F6 (all samples), which
// reads the 400 sample records and their 400 category-amount records,
// adds them up in groups of four, calculates and draws the analysis, under
// 1 ms. F6 and Esc are not timed. Arg: the categories of the part (20 or 80).
void paretoKey(benchmark::State& state) {
  runAtReportsMenu(state, static_cast<int>(state.range(0)), "{F2}",
                   {bench::untimed("{F6}"), bench::timed("{F5}"), bench::untimed("{ESC}")}, 6, 4,
                   "    Category Title: DEFECT");
}
BENCHMARK(paretoKey)->ArgName("categories")->Arg(20)->Arg(80)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The share of the loading in paretoKey: the 400 sample records in groups
// of four and the category amounts of the 400 records gathered into the
// table (sample_loading, as the Pareto selection's F5 calls it), without
// the calculation and the drawing. Arg: the categories (20 or 80).
void paretoLoading(benchmark::State& state) {
  const int categories = static_cast<int>(state.range(0));
  bench::DefchartWorkDir dir;
  dir.addPart("WIDGET", categories);
  dir.fillFirstStudy(400, {{1, 400}});
  rt::Runtime rt;
  defchart::Defchart st(rt);
  st.config.dataPath = dir.data.string();
  st.pathSeparator = "\\";
  defchart::loadPart(st, 1);
  for (auto _ : state) {
    st.amountTable.clear();
    defchart::loadGroupedSeries(st, st.series, 400);
    defchart::gatherCategoryAmounts(st, st.amountTable, 1, 400, true, categories);
  }
  if (st.series.n != 100 || st.amountTable.at(100, 1) == 0) state.SkipWithError("the samples were not loaded");
}
BENCHMARK(paretoLoading)->ArgName("categories")->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
