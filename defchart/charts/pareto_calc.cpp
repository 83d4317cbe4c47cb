// The Pareto analysis's totals, base, order and shares.
#include "defchart/charts/pareto_calc.h"

#include <algorithm>
#include <utility>

namespace defchart {

// The amount need not be one category's: the totals line passes sumOfTotals. The base must not be
// 0, which holds for a result whose status is drawn. A total of 5 on a base of 200 gives 2.5 for
// type 2 and 25000 for type 4.
float paretoShare(const ParetoResult& r, float total) {
  const float unit = r.reportType >= 3 ? million : 100.0f;
  return total * unit / r.base;
}

ParetoResult computePareto(const SampleSeries& series, const CategoryAmountTable& amounts, int categories,
                           int reportType) {
  ParetoResult r;
  r.reportType = reportType;
  r.categories = std::clamp(categories, 0, ParetoResult::maxCategories);
  r.shown = std::min(r.categories, ParetoResult::maxShown);
  const int span = std::clamp(series.n, 0, SampleSeries::capacity);
  const int count = r.categories;
  for (int c = 1; c <= count; ++c) {
    float total = 0;
    for (int g = 1; g <= span; ++g) total = total + amounts.at(g, c);
    r.total[static_cast<std::size_t>(c)] = total;
  }
  for (int c = 1; c <= count; ++c) r.sumOfTotals = r.sumOfTotals + r.total[static_cast<std::size_t>(c)];
  for (int g = 1; g <= span; ++g) r.totalSampled = r.totalSampled + series.size[static_cast<std::size_t>(g)];
  r.base = (reportType == 2 || reportType == 4) ? r.totalSampled : r.sumOfTotals;

  // Exchange sort; "<=" puts the higher category number first among equal totals.
  std::array<float, ParetoResult::maxCategories + 1> v = r.total;
  // The sort swaps a copy, so r.total stays indexed by category number while order maps rank to
  // category. Totals 3, 7, 3 give the order 2, 3, 1.
  for (int c = 1; c <= count; ++c) r.order[static_cast<std::size_t>(c)] = c;
  for (int i = 1; i <= count - 1; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
      if (v[a] <= v[b]) {
        std::swap(v[a], v[b]);
        std::swap(r.order[a], r.order[b]);
      }
    }
  }
  // After the sort v[1] is the largest total. This test precedes the base test because types 1 and
  // 3 also have a base of 0 when all totals are 0, and that must report failed.
  if (count == 0 || v[1] == 0) {
    r.status = chartStatus::failed;
    return r;
  }
  if (r.base == 0) {
    r.status = chartStatus::badData;
    return r;
  }
  r.top = r.total[static_cast<std::size_t>(r.order[1])];
  r.pct1 = r.top * 100.0f / r.base;
  return r;
}

}  // namespace defchart
