// What the calculations hand back: the P-chart statistics and the Pareto
// result, and how a chart run ended. All numbers of the charts are single
// precision. The request and the working tables they are computed from are
// in defchart/chart_tables.h.
#pragma once

#include <array>

#include "defchart/chart_tables.h"

namespace defchart {

// How a chart run ended (the status of runPChart and runPareto).
namespace chartStatus {
inline constexpr int drawn = 0;
inline constexpr int failed = 1;   // P-chart: PB = 0; Pareto: every category empty
inline constexpr int badData = 2;  // P-chart: a size <= 0, a negative count or a count above its size;
                                   // Pareto: a base of 0 (nothing sampled)
}  // namespace chartStatus

// The statistics of a P-chart (fractions, not per cent).
struct PChartStats {
  int status = chartStatus::drawn;
  int badSample = 0;  // badData: the position of the first sample found bad
  int limitSelection = 1;
  float pb = 0;                                          // plain mean of the sample fractions
  float pbSpec = 0;                                      // PB for selections 1 and 2, PB'(%) / 100 for 3 and 4
  float nbar = 0;                                        // average sample size
  float nmin = 0;                                        // smallest sample size
  float pmax = 0;                                        // largest sample fraction
  float top = 0;                                         // the scale top
  float ucl = 0;                                         // selections 1 and 3
  float lcl = 0;                                         // selections 1 and 3, clipped to 0
  float sigma = 0;                                       // selections 1 and 3
  std::array<float, SampleSeries::capacity + 1> p{};     // fraction of sample i
  std::array<float, SampleSeries::capacity + 1> ucli{};  // selections 2 and 4, per sample
  std::array<float, SampleSeries::capacity + 1> lcli{};  // selections 2 and 4, not clipped
};

// The result of a Pareto analysis.
struct ParetoResult {
  static constexpr int maxCategories = 80;
  static constexpr int maxShown = 15;
  int status = chartStatus::drawn;
  int reportType = 1;
  int categories = 0;                            // C
  int shown = 0;                                 // S: C, at most 15
  std::array<float, maxCategories + 1> total{};  // per category 1..C
  std::array<int, maxCategories + 1> order{};    // category numbers, largest total first
  float sumOfTotals = 0;                         // of all C categories
  float base = 0;                                // sum of totals (types 1, 3) or totalSampled (types 2, 4)
  float totalSampled = 0;
  float top = 0;   // total(order(1))
  float pct1 = 0;  // total(order(1)) * 100 / base: the bar scale's end
};

}  // namespace defchart
