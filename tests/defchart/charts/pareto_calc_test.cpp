// The Pareto analysis's totals, base, order and shares, against values
// worked out by hand.
#include "defchart/charts/pareto_calc.h"

#include <gtest/gtest.h>

#include "runtime/format.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// amounts[g - 1][c - 1] of positions 1..n.
CategoryAmountTable table(const std::vector<std::vector<float>>& amounts) {
  CategoryAmountTable t;
  // Positions and categories count from 1 in the table but from 0 in the vectors.
  for (std::size_t g = 0; g < amounts.size(); ++g)
    for (std::size_t c = 0; c < amounts[g].size(); ++c)
      t.at(static_cast<int>(g) + 1, static_cast<int>(c) + 1) = amounts[g][c];
  return t;
}

// Lists the whole order, not just the categories shown; it is read from index 1.
std::vector<int> orderOf(const ParetoResult& r) {
  std::vector<int> order;
  for (int k = 1; k <= r.categories; ++k) order.push_back(r.order[static_cast<std::size_t>(k)]);
  return order;
}

// Category 1 totals 2 + 0 + 1 = 3, category 2 nothing and category 3 1 + 1 + 1 = 3. Type 2
// measures against the 100 + 100 + 50 = 250 sampled, so a total of 3 has a share of 3 * 100 / 250
// = 1.20.
TEST(ParetoCalculation, WorkedExampleOfTotalSampled) {
  const SampleSeries s = seriesOf({100, 100, 50}, {});
  const CategoryAmountTable t = table({{2, 0, 1}, {0, 0, 1}, {1, 0, 1}});
  ParetoResult r = computePareto(s, t, 3, 2);
  ASSERT_EQ(r.status, chartStatus::drawn);
  EXPECT_EQ(orderOf(r), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(r.total[1], 3.0f);
  EXPECT_EQ(r.total[2], 0.0f);
  EXPECT_EQ(r.total[3], 3.0f);
  EXPECT_EQ(r.base, 250.0f);
  EXPECT_EQ(r.totalSampled, 250.0f);
  EXPECT_EQ(rt::formatUsing("##.##", {paretoShare(r, r.total[3])}), " 1.20");
  EXPECT_EQ(rt::formatUsing("##.##", {paretoShare(r, r.total[2])}), " 0.00");
  // All totals together: 6 * 100 / 250 = 2.40.
  EXPECT_EQ(rt::formatUsing("             ##.##", {r.sumOfTotals * 100.0f / r.base}), "              2.40");
  EXPECT_FLOAT_EQ(r.pct1, 1.2f);
}

TEST(ParetoCalculation, TheBaseOfEachReportType) {
  const SampleSeries s = seriesOf({100, 100, 50}, {});
  const CategoryAmountTable t = table({{2, 0, 1}, {0, 0, 1}, {1, 0, 1}});
  struct Case {
    int type;
    float base;
    float shareOfCategory1;
  };
  // Types 1 and 3 divide by the sum of the totals, 6, and types 2 and 4 by the 250 sampled; 1 and
  // 2 give percent, 3 and 4 parts per million. For category 1, 3 / 6 is 50 or 500000, and 3 / 250
  // is 1.2 or 12000.
  const Case cases[] = {{1, 6, 50}, {2, 250, 1.2f}, {3, 6, 500000}, {4, 250, 12000}};
  for (const Case& c : cases) {
    ParetoResult r = computePareto(s, t, 3, c.type);
    EXPECT_EQ(r.base, c.base) << c.type;
    EXPECT_EQ(r.totalSampled, 250.0f) << c.type;
    EXPECT_FLOAT_EQ(paretoShare(r, r.total[1]), c.shareOfCategory1) << c.type;
  }
}

TEST(ParetoCalculation, EqualTotalsListTheHigherCategoryFirst) {
  const SampleSeries s = seriesOf({10}, {});
  ParetoResult r = computePareto(s, table({{5, 3, 5, 5, 3}}), 5, 1);
  // Categories 1, 3 and 4 have 5, and 2 and 5 have 3; within each group the higher number comes
  // first.
  EXPECT_EQ(orderOf(r), (std::vector<int>{4, 3, 1, 5, 2}));
}

TEST(ParetoCalculation, MoreThanFifteenCategoriesShowFifteenButCountAll) {
  std::vector<float> amounts;
  for (int c = 1; c <= 20; ++c) amounts.push_back(static_cast<float>(c));
  ParetoResult r = computePareto(seriesOf({500}, {}), table({amounts}), 20, 1);
  EXPECT_EQ(r.shown, 15);
  EXPECT_EQ(r.categories, 20);
  EXPECT_EQ(r.base, 210.0f);  // 1 + 2 + ... + 20
  // The order runs through all 20, beyond the 15 shown.
  EXPECT_EQ(r.order[1], 20);
  EXPECT_EQ(r.order[20], 1);
}

TEST(ParetoCalculation, AllEmptyAndNothingSampledFail) {
  const CategoryAmountTable empty = table({{0, 0}, {0, 0}});
  EXPECT_EQ(computePareto(seriesOf({10, 10}, {}), empty, 2, 1).status, chartStatus::failed);
  // Type 2 has a base of 20 here, yet fails all the same because no category has an amount.
  EXPECT_EQ(computePareto(seriesOf({10, 10}, {}), empty, 2, 2).status, chartStatus::failed);
  EXPECT_EQ(computePareto(seriesOf({}, {}), empty, 2, 1).status, chartStatus::failed);
  const CategoryAmountTable some = table({{1, 0}, {0, 2}});
  // The totals add up to 3 but the sizes to 0: types 2 and 4 have no base to divide by, while type
  // 1 divides by the 3 and is drawn.
  EXPECT_EQ(computePareto(seriesOf({0, 0}, {}), some, 2, 2).status, chartStatus::badData);
  EXPECT_EQ(computePareto(seriesOf({0, 0}, {}), some, 2, 4).status, chartStatus::badData);
  EXPECT_EQ(computePareto(seriesOf({0, 0}, {}), some, 2, 1).status, chartStatus::drawn);
}

}  // namespace
}  // namespace defchart::testing
