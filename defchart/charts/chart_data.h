// What the chart screens hand to the chart routines, and what the
// calculations hand back: the request, the samples of a chart, the block of
// categories, the category amounts, the P-chart statistics and the Pareto
// result. All numbers of the charts are single precision.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace defchart {

// The choices of the chart screens: entries 1 to 10 (entry 0 unused).
//   P-chart: 1 basis ("A", "B" or a category number), 2 limit selection
//   "1".."4", 3 PB' in percent.  Pareto: 1 category title, 2 report type
//   "1".."4", 3 number of categories.  Both: 4 first and 5 last sample
//   record of the range, 6 study number (number-to-text), 7 N
//   (number-to-text), 8 analysis title (P-chart) or last sample number
//   (Pareto), 9 "WITH"/"WITHOUT" data table, 10 all-samples count (Pareto;
//   empty when the analysis runs on the range).
struct ChartRequest {
  std::array<std::string, 11> entry{};
};

// The samples (or, for an all-samples Pareto, the groups of four) a chart
// works on, positions 1 to n in the order of their record numbers.
struct SampleSeries {
  static constexpr int capacity = 100;
  int n = 0;
  std::array<std::string, capacity + 1> date{};  // 10 characters
  std::array<float, capacity + 1> size{};
  std::array<float, capacity + 1> count{};  // defectives, one category's or a block's amounts
  std::array<long, capacity + 1> record{};  // the sample's record number (0 for a group)
};

// The category numbers of a block, in the order entered.
struct BlockList {
  static constexpr int capacity = 10;
  std::array<int, capacity + 1> category{};  // positions 1 to 10
  int count = 0;
};

// Amounts per sample (or group) position g = 0..101 and category c = 0..81.
struct CategoryAmountTable {
  static constexpr int positions = 102;
  static constexpr int categories = 82;
  std::vector<float> amounts = std::vector<float>(positions * categories, 0.0f);
  float& at(int g, int c) { return amounts[static_cast<std::size_t>(g * categories + c)]; }
  float at(int g, int c) const { return amounts[static_cast<std::size_t>(g * categories + c)]; }
  void clear() { amounts.assign(amounts.size(), 0.0f); }
};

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
  float pb = 0;      // plain mean of the sample fractions
  float pbSpec = 0;  // PB for selections 1 and 2, PB'(%) / 100 for 3 and 4
  float nbar = 0;    // average sample size
  float nmin = 0;    // smallest sample size
  float pmax = 0;    // largest sample fraction
  float top = 0;     // the scale top
  float ucl = 0;     // selections 1 and 3
  float lcl = 0;     // selections 1 and 3, clipped to 0
  float sigma = 0;   // selections 1 and 3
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
  int categories = 0;  // C
  int shown = 0;       // S: C, at most 15
  std::array<float, maxCategories + 1> total{};  // per category 1..C
  std::array<int, maxCategories + 1> order{};    // category numbers, largest total first
  float sumOfTotals = 0;  // of all C categories
  float base = 0;         // sum of totals (types 1, 3) or totalSampled (types 2, 4)
  float totalSampled = 0;
  float top = 0;  // total(order(1))
  float pct1 = 0; // total(order(1)) * 100 / base: the bar scale's end
};

}  // namespace defchart
