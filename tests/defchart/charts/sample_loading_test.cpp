// Gathering a chart's samples from the study and category-amount files.
#include "defchart/charts/sample_loading.h"

#include <gtest/gtest.h>

#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// Checks how stored sample records become chart positions, in which skipped records leave no holes
// and each position remembers its record number. Each test writes its study with chartData and
// then fills the shared state st: loadSampleSeries takes a record range, loadGroupedSeries adds up
// fours, and gatherCategoryAmounts fills a table with matching positions. The basis functions run
// after a load, because they only replace the counts of the series already there.
class SampleLoading : public ChartsTest {};

TEST_F(SampleLoading, SamplesNotMarkedNAreSkippedWithoutGaps) {
  chartData(20, 3,
            {{"50", "2", {"1", "1"}},
             {"60", "9", {"5"}, "Y"},
             {"70", "3", {"2", "0", "7"}},
             {"80", "4", {}, " "},
             {"90", "1", {"0", "4"}}});
  // Records 2 and 4 carry marks other than N, so positions 1, 2 and 3 hold records 1, 3 and 5.
  loadSampleSeries(st, st.series, 1, 5);
  ASSERT_EQ(st.series.n, 3);
  EXPECT_EQ(st.series.size[1], 50.0f);
  EXPECT_EQ(st.series.size[2], 70.0f);
  EXPECT_EQ(st.series.size[3], 90.0f);
  EXPECT_EQ(st.series.count[2], 3.0f);
  EXPECT_EQ(st.series.date[2], "10-03-2026");
  // Each position knows its sample's number, to name it.
  EXPECT_EQ(st.series.record[1], 1);
  EXPECT_EQ(st.series.record[2], 3);
  EXPECT_EQ(st.series.record[3], 5);
  // Positions count from the start of the range, not of the study: record 3 is now at position 1.
  loadSampleSeries(st, st.series, 3, 5);
  ASSERT_EQ(st.series.n, 2);
  EXPECT_EQ(st.series.record[1], 3);
  EXPECT_EQ(st.series.record[2], 5);
  // The whole range is loaded again, since the load above left only two positions for the basis to
  // work on.
  loadSampleSeries(st, st.series, 1, 5);

  applyCategoryBasis(st, st.series, 1, 5, 2);
  EXPECT_EQ(st.series.count[1], 1.0f);
  EXPECT_EQ(st.series.count[2], 0.0f);
  EXPECT_EQ(st.series.count[3], 4.0f);
  EXPECT_EQ(st.series.size[2], 70.0f);  // sizes and dates stay as loaded
}

TEST_F(SampleLoading, ABlockAddsItsCategoriesAndARepeatedOneTwice) {
  chartData(20, 3, {{"50", "2", {"1", "2", "3"}}, {"60", "9", {"4", "5", "6"}}});
  loadSampleSeries(st, st.series, 1, 2);
  BlockList block;
  block.count = 3;
  // The list is read from index 1, so the leading 0 is filler and count 3 covers 1, 3 and 3.
  block.category = {0, 1, 3, 3};
  EXPECT_EQ(applyBlockBasis(st, st.series, 1, 2, block), " 1 3 3");
  EXPECT_EQ(st.series.count[1], 7.0f);   // 1 + 3 + 3
  EXPECT_EQ(st.series.count[2], 16.0f);  // 4 + 6 + 6

  // An empty block sets the counts to zero; it does not leave the sums of the earlier block
  // standing.
  block.count = 0;
  EXPECT_EQ(applyBlockBasis(st, st.series, 1, 2, block), "");
  EXPECT_EQ(st.series.count[1], 0.0f);
  EXPECT_EQ(st.series.count[2], 0.0f);
}

TEST_F(SampleLoading, ARangePastTheEndOrBackwardsLoadsNothingAndCreatesNoFile) {
  chartData(0, 0, {{"50", "2"}, {"60", "9"}});
  // Only record 2 exists in the range 2 to 7, so the load stops at the end of the study with one
  // sample.
  loadSampleSeries(st, st.series, 2, 7);
  EXPECT_EQ(st.series.n, 1);
  loadSampleSeries(st, st.series, 3, 1);
  EXPECT_EQ(st.series.n, 0);
  EXPECT_FALSE(dataFileExists("PAC-1.1"));
}

// Records 1 to n of size 10 * k, each with amount k of category 1 and 1 of category 2.
std::vector<TestSample> numbered(int n) {
  std::vector<TestSample> samples;
  for (int k = 1; k <= n; ++k) samples.push_back({std::to_string(10 * k), "0", {std::to_string(k), "1"}});
  return samples;
}

// 103 records make 25 full groups and a 26th of three. The two dates belong to the ends of the
// whole series, not to groups 1 and 2.
TEST_F(SampleLoading, AllSamplesGoInGroupsOfFourRecordsCounted) {
  chartData(20, 2, numbered(103));
  loadGroupedSeries(st, st.series, 103);
  ASSERT_EQ(st.series.n, 26);
  EXPECT_EQ(st.series.size[1], 100.0f);    // 10 + 20 + 30 + 40
  EXPECT_EQ(st.series.size[26], 3060.0f);  // 1010 + 1020 + 1030
  EXPECT_EQ(st.series.date[1], "10-01-2026");
  EXPECT_EQ(st.series.date[2], "10-03-2026");  // record 103: the last that counts

  gatherCategoryAmounts(st, st.amountTable, 1, 103, true, 2);
  EXPECT_EQ(st.amountTable.at(1, 1), 10.0f);    // 1 + 2 + 3 + 4
  EXPECT_EQ(st.amountTable.at(26, 1), 306.0f);  // 101 + 102 + 103
  EXPECT_EQ(st.amountTable.at(26, 2), 3.0f);
  EXPECT_EQ(st.amountTable.at(27, 1), 0.0f);
}

// Groups are filled with counted samples, not cut at fixed record numbers: without record 2 the
// first takes record 5 as its fourth, and its amounts are 1 + 3 + 4 + 5 = 13.
TEST_F(SampleLoading, ADeletedSampleShiftsTheGroupingAndLeavesTheLastGroupShort) {
  auto samples = numbered(8);
  samples[1].mark = "Y";  // record 2
  chartData(20, 2, samples);
  loadGroupedSeries(st, st.series, 8);
  ASSERT_EQ(st.series.n, 2);
  EXPECT_EQ(st.series.size[1], 10.0f + 30 + 40 + 50);  // records 1, 3, 4, 5
  EXPECT_EQ(st.series.size[2], 60.0f + 70 + 80);
  gatherCategoryAmounts(st, st.amountTable, 1, 8, true, 2);
  EXPECT_EQ(st.amountTable.at(1, 1), 13.0f);
  EXPECT_EQ(st.amountTable.at(2, 1), 21.0f);
}

TEST_F(SampleLoading, AllSamplesUseAtMostFourHundredRecords) {
  chartData(20, 2, numbered(403));
  loadGroupedSeries(st, st.series, 403);
  EXPECT_EQ(st.series.n, 100);
  // Group 100 is records 397 to 400; records 401 to 403 are left out and open no further group.
  EXPECT_EQ(st.series.size[100], 3970.0f + 3980 + 3990 + 4000);
}

TEST_F(SampleLoading, RangeAmountsAddAtEachSamplesPosition) {
  auto samples = numbered(4);
  samples[0].mark = "D";
  chartData(20, 2, samples);
  // With record 1 deleted, position 1 is record 2 and position 3 is record 4, the same positions a
  // range load gives.
  gatherCategoryAmounts(st, st.amountTable, 1, 4, false, 2);
  EXPECT_EQ(st.amountTable.at(1, 1), 2.0f);
  EXPECT_EQ(st.amountTable.at(3, 1), 4.0f);
  gatherCategoryAmounts(st, st.amountTable, 1, 4, false, 2);  // the table is added to
  EXPECT_EQ(st.amountTable.at(3, 1), 8.0f);
}

}  // namespace
}  // namespace defchart::testing
