// What the chart screens hand to the chart routines: the request, the
// samples of a chart, the block of categories and the category amounts.
// The state record keeps them; their numbers are single precision.
#pragma once

#include <array>
#include <cstddef>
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

// The numbers of the entries of ChartRequest.
namespace chartEntry {
inline constexpr std::size_t basis = 1;             // P-chart
inline constexpr std::size_t categoryTitle = 1;     // Pareto
inline constexpr std::size_t limitSelection = 2;    // P-chart
inline constexpr std::size_t reportType = 2;        // Pareto
inline constexpr std::size_t specifiedPercent = 3;  // P-chart: PB'
inline constexpr std::size_t categories = 3;        // Pareto
inline constexpr std::size_t firstSample = 4;
inline constexpr std::size_t lastSample = 5;
inline constexpr std::size_t study = 6;
inline constexpr std::size_t samplesCharted = 7;     // N
inline constexpr std::size_t analysisTitle = 8;      // P-chart
inline constexpr std::size_t lastChartedSample = 8;  // Pareto
inline constexpr std::size_t dataTable = 9;
inline constexpr std::size_t allSamples = 10;  // Pareto
}  // namespace chartEntry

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

}  // namespace defchart
