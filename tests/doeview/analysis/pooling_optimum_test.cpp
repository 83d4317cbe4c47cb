// Pooling items into the error, and the optimal combination.
#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "doeview/analysis/anova_calc.h"
#include "doeview/analysis/optimum.h"
#include "doeview/analysis/significance.h"

namespace doeview {
namespace {

using fixture::close;
using fixture::levelTable;
using fixture::makeBlock;

// The bottling example of calculation_test.cpp: items A B C AB AC BC ABC.
ExperimentBlock bottling() {
  // Twelve treatments with two observations each give 24 values, so 23 degrees of freedom in
  // total. The items take 2 + 1 + 1 + 2 + 2 + 1 + 2 = 11 of them, which leaves 12 for the unpooled
  // error.
  return makeBlock(
      {3, 2, 2}, {"111", "112", "121", "122", "211", "212", "221", "222", "311", "312", "321", "322"},
      {{-3, -1}, {-1, 0}, {-1, 0}, {1, 1}, {0, 1}, {2, 1}, {2, 3}, {6, 5}, {5, 4}, {7, 6}, {7, 9}, {10, 11}}, 2);
}

// Character i - 1 of poolFlags belongs to item i. The 2 + 1 + 2 degrees of freedom of items 5 to 7
// join the error's 12, and 11.2083 / 17 = 0.659314 is below the unpooled 8.5 / 12, so the F of A
// rises from 178.412 to 191.677.
TEST(Pooling, GathersFlaggedItemsAndUndoes) {
  ExperimentBlock b = bottling();
  FTable table = levelTable();
  AnalysisResults r;
  ASSERT_EQ(runCalculation(b, 1, table, r), "");
  r.poolFlags = "0000111";  // AC, BC and ABC
  applyPooling(b, table, r);
  EXPECT_EQ(r.pooledFlag, 1);
  EXPECT_NEAR(r.errorSS, 11.2083, 0.0005);  // 8.5 + 0.583 + 1.042 + 1.083
  EXPECT_FLOAT_EQ(r.errorDF, 17);
  EXPECT_NEAR(r.errorMS, 0.659314, 1e-5);
  EXPECT_NEAR(r.itemF[1], 191.677, 0.001);
  EXPECT_TRUE(itemPooled(r, 5));
  EXPECT_FALSE(itemPooled(r, 4));

  // Clearing the flags has to bring back 8.5 on 12 degrees of freedom, so pooling must start from
  // the unpooled error and not from the errorSS the last pooling left.
  r.poolFlags = "0000000";
  applyPooling(b, table, r);
  EXPECT_NEAR(r.errorSS, 8.5, 0.0005);
  EXPECT_FLOAT_EQ(r.errorDF, 12);
  EXPECT_NEAR(r.itemF[1], 178.412, 0.0005);
  EXPECT_FALSE(itemPooled(r, 5));
  // The flag stays 1 after the undo, so it does not tell whether an item is pooled now; itemPooled
  // does.
  EXPECT_EQ(r.pooledFlag, 1);
}

TEST(Pooling, EveryItemPooled) {
  ExperimentBlock b = bottling();
  AnalysisResults r;
  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  r.poolFlags = "1111111";
  applyPooling(b, levelTable(), r);
  EXPECT_NEAR(r.errorSS, 336.625, 0.001);  // all of the total
  EXPECT_FLOAT_EQ(r.errorDF, 23);
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(itemPooled(r, i)) << i;
}

TEST(Significance, MissingTableStillGivesRatiosAndContributions) {
  ExperimentBlock b = bottling();
  AnalysisResults r;
  ASSERT_EQ(runCalculation(b, 1, FTable{}, r), "");
  EXPECT_EQ(r.itemSignificance[1], -1);
  EXPECT_NEAR(r.itemF[1], 178.412, 0.0005);
  // Pure sum of squares of A over the total, in percent: (252.75 - 2 * 0.70833) / 336.625 =
  // 74.6627. No table value enters it.
  EXPECT_NEAR(itemContribution(r, 1), 74.6627, 0.0005);
  OptimalCombination o = optimalCombination(b, 1, FTable{}, r);
  EXPECT_EQ(o.optimalLevels, "000");  // -1 is not critical
  EXPECT_FALSE(o.boundsKnown);
}

// The total is left at its initial value while the pure sums are not zero, so both functions must
// return 0 instead of dividing by it.
TEST(Significance, NoTotalVariationGivesNoContribution) {
  AnalysisResults r;
  r.itemPureSS[1] = 3;
  r.errorPureSS = 2;
  EXPECT_FLOAT_EQ(itemContribution(r, 1), 0);
  EXPECT_FLOAT_EQ(errorContribution(r), 0);
}

// Eight trials of three two-level factors, two replications, no
// interactions: A and B far above the 0.1 % value, C (F 1.82) only above 25 %.
ExperimentBlock eightTrials() {
  return makeBlock(
      {2, 2, 2}, {"111", "112", "121", "122", "211", "212", "221", "222"},
      {{10.2, 9.6}, {10.1, 10.9}, {7.3, 6.8}, {6.9, 7.6}, {14.4, 13.7}, {14.1, 14.6}, {11.2, 10.8}, {11.3, 10.6}});
}

TEST(Optimum, TwoSignificantFactors) {
  ExperimentBlock b = eightTrials();
  FTable table = levelTable();  // 5 % value 5, 1 % value 10
  AnalysisResults r;
  ASSERT_EQ(runCalculation(b, 1, table, r), "");
  EXPECT_NEAR(r.errorMS, 0.1510417, 1e-4);  // by difference of totals near 1900, in single precision
  EXPECT_EQ(r.itemSignificance[3], 1);
  OptimalCombination o = optimalCombination(b, 1, table, r);
  // One character per factor: the chosen level, or 0 where the factor is not critical. C exceeds
  // only the 25 % value and gets 0.
  EXPECT_EQ(o.optimalLevels, "210");
  // Grand mean plus the gain of each critical factor: 12.5875 (A2) + 12.2 (B1) - 10.63125.
  EXPECT_TRUE(close(o.predictedOptimum, 14.15625));
  // 16 observations over 1 plus the one degree of freedom each of A and B.
  EXPECT_TRUE(close(o.effectiveReplication, 16.0 / 3));
  EXPECT_TRUE(o.boundsKnown);
  EXPECT_TRUE(close(o.lower95, 13.7799502));  // half-width sqrt(5 * MSe / (16/3))
  EXPECT_TRUE(close(o.upper95, 14.5325498));
  EXPECT_TRUE(close(o.lower99, 13.6240817));
  EXPECT_TRUE(close(o.upper99, 14.6884183));

  // Criterion 2 looks for the smallest average, so both levels flip: 8.675 + 9.0625 - 10.63125 =
  // 7.10625.
  OptimalCombination low = optimalCombination(b, 2, table, r);
  EXPECT_EQ(low.optimalLevels, "120");
  EXPECT_TRUE(close(low.predictedOptimum, 7.10625));
}

TEST(Optimum, NothingSignificantOrPooled) {
  ExperimentBlock b = eightTrials();
  // No F ratio reaches 1e9, so no factor is critical: the prediction falls back to the grand mean
  // and all 16 observations count.
  FTable strict = fixture::makeTable([](int, int, int) { return 1e9f; });
  AnalysisResults r;
  ASSERT_EQ(runCalculation(b, 1, strict, r), "");
  OptimalCombination none = optimalCombination(b, 1, strict, r);
  EXPECT_EQ(none.optimalLevels, "000");
  EXPECT_TRUE(close(none.predictedOptimum, 10.63125));
  EXPECT_FLOAT_EQ(none.effectiveReplication, 16);

  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  // With A pooled the error grows to 63.04 on 13 degrees of freedom. The F of B drops to about
  // 8.1, still above the 5 % value of 5, so B keeps its level.
  r.poolFlags = "100";
  applyPooling(b, levelTable(), r);
  OptimalCombination pooled = optimalCombination(b, 1, levelTable(), r);
  EXPECT_EQ(pooled.optimalLevels, "P10");
  EXPECT_TRUE(close(pooled.predictedOptimum, 12.2));  // grand mean + (12.2 - grand mean)
  EXPECT_TRUE(close(pooled.effectiveReplication, 8));
}

// Averages and significance are set by hand and the block's observations do not decide: they would
// make level 3 the highest. Index 3, the 5 % level, is the lowest that counts as critical.
TEST(Optimum, LevelChoiceByCriterion) {
  ExperimentBlock b = makeBlock({3}, {"1", "2", "3"}, {{1}, {2}, {3}});
  AnalysisResults r;
  r.analysisReplications = 1;
  r.itemSignificance[1] = 3;
  r.levelAverage[1] = {0, 5.0f, 3.0f, 3.0f, 0};
  EXPECT_EQ(optimalCombination(b, 2, levelTable(), r).optimalLevels, "2");  // first of the tie
  EXPECT_EQ(optimalCombination(b, 1, levelTable(), r).optimalLevels, "1");
  r.levelAverage[1] = {0, -20.0f, -12.0f, -15.0f, 0};
  EXPECT_EQ(optimalCombination(b, 3, levelTable(), r).optimalLevels, "2");  // highest decibel value
  r.itemSignificance[1] = 2;
  EXPECT_EQ(optimalCombination(b, 1, levelTable(), r).optimalLevels, "0");
}

// Zero error degrees of freedom have no table value, yet the bounds count as known and shrink to
// the prediction, unlike with a missing table.
TEST(Optimum, NoErrorDegreesOfFreedomClosesTheInterval) {
  AnalysisResults r;  // as before the first calculation
  ExperimentBlock b = makeBlock({2}, {"1", "2"}, {{1}, {2}});
  OptimalCombination o = optimalCombination(b, 1, levelTable(), r);
  EXPECT_TRUE(o.boundsKnown);
  EXPECT_FLOAT_EQ(o.lower95, o.predictedOptimum);
  EXPECT_FLOAT_EQ(o.upper99, o.predictedOptimum);
}

}  // namespace
}  // namespace doeview
