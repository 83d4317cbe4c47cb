// The P-chart's numbers, against values worked out by hand from the
// formulas in single precision.
#include "defchart/charts/pchart_calc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/format.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

SampleSeries series(const std::vector<float>& sizes, const std::vector<float>& counts) {
  return seriesOf(sizes, counts);
}

// As the legend shows a fraction: per cent through "##.##".
std::string percent(float f) { return rt::formatUsing("##.##", {f * 100.0f}); }

TEST(PChartCalculation, WorkedExampleOfCalculatedLimitsOnTheAverageSize) {
  // The last two arguments are the limit selection and PB' in per cent. The fractions here are
  // 2/50 = 0.04, 3/100 = 0.03 and 0.
  PChartStats s = computePChartStats(series({50, 100, 50}, {2, 3, 0}), 1, 0);
  ASSERT_EQ(s.status, chartStatus::drawn);
  EXPECT_FLOAT_EQ(s.pb, 0.07f / 3.0f);
  EXPECT_FLOAT_EQ(s.nbar, 200.0f / 3.0f);
  // The root of 0.023333 * 0.976667 / 66.667. Three times this, 0.055466, is the distance from PB
  // to either limit.
  EXPECT_NEAR(s.sigma, 0.018489f, 1e-6);
  EXPECT_NEAR(s.ucl, 0.078800f, 1e-6);
  EXPECT_EQ(s.lcl, 0.0f);  // 0.023333 - 0.055466 < 0, clipped
  EXPECT_EQ(percent(s.pb), " 2.33");
  EXPECT_EQ(percent(s.ucl), " 7.88");
  EXPECT_EQ(percent(s.lcl), " 0.00");
  EXPECT_EQ(rt::formatUsing("SIGMA=##.###", {s.sigma * 100.0f}), "SIGMA= 1.849");
  // The average is kept unrounded at 66.67 for the limits; only the template rounds it to 67.
  EXPECT_EQ(rt::formatUsing("AVERAGE SAMPLE SIZE=######", {s.nbar}), "AVERAGE SAMPLE SIZE=    67");
  EXPECT_FLOAT_EQ(s.top, s.ucl);  // no fraction above the UCL
  EXPECT_FLOAT_EQ(s.nmin, 50.0f);
  EXPECT_FLOAT_EQ(s.pmax, 0.04f);
}

TEST(PChartCalculation, PbIsThePlainMeanOfTheFractionsNotThePooledFraction) {
  PChartStats s = computePChartStats(series({10, 1000}, {5, 1}), 1, 0);
  // The fractions are 0.5 and 0.001, and each counts the same whatever its sample size. Pooling
  // would give 6 / 1010, about 0.006.
  EXPECT_FLOAT_EQ(s.pb, 0.2505f);
  EXPECT_NE(s.pb, 6.0f / 1010.0f);
}

TEST(PChartCalculation, FourLimitSelections) {
  // Sizes 100 and 25, fractions 0.10 and 0.04: PB 0.07, nbar 62.5, nmin 25.
  const SampleSeries data = series({100, 25}, {10, 1});
  const float pb = (0.1f + 0.04f) / 2.0f;
  // The formulas are written out again here, independently of the code under test. Selections 1
  // and 3 put the average size in n, selections 2 and 4 each sample's own size.
  auto ucl = [](float p, float n) { return p + 3.0f * std::sqrt((1.0f - p) * p / n); };
  auto lcl = [](float p, float n) { return p - 3.0f * std::sqrt((1.0f - p) * p / n); };

  PChartStats s1 = computePChartStats(data, 1, 50);  // PB' ignored
  EXPECT_FLOAT_EQ(s1.pbSpec, pb);
  EXPECT_FLOAT_EQ(s1.ucl, ucl(pb, 62.5f));
  EXPECT_FLOAT_EQ(s1.top, ucl(pb, 62.5f));
  EXPECT_EQ(s1.lcl, 0.0f);  // 0.07 - 0.0968 clipped

  PChartStats s2 = computePChartStats(data, 2, 50);
  EXPECT_FLOAT_EQ(s2.pbSpec, pb);
  EXPECT_FLOAT_EQ(s2.ucli[1], ucl(pb, 100));
  EXPECT_FLOAT_EQ(s2.ucli[2], ucl(pb, 25));
  // 0.07 - 0.0765 is about -0.0065. The single LCL of selection 1 is clipped at zero, but these
  // are not, so whoever draws them has to leave out the negative ones.
  EXPECT_FLOAT_EQ(s2.lcli[1], lcl(pb, 100));  // negative: kept, not clipped
  EXPECT_LT(s2.lcli[1], 0.0f);
  // The UCL is about 0.223 at size 25 against 0.147 at size 100, and both lie above the largest
  // fraction, 0.10.
  EXPECT_FLOAT_EQ(s2.top, ucl(pb, 25));  // the smallest sample has the widest limit

  PChartStats s3 = computePChartStats(data, 3, 5);
  // PB' is given in per cent, so 5 becomes 0.05.
  EXPECT_FLOAT_EQ(s3.pbSpec, 0.05f);
  EXPECT_FLOAT_EQ(s3.ucl, ucl(0.05f, 62.5f));
  EXPECT_FLOAT_EQ(s3.sigma, std::sqrt(0.95f * 0.05f / 62.5f));
  // A specified PB' replaces the mean in the limits and in sigma, but pb still reports the mean of
  // the data.
  EXPECT_FLOAT_EQ(s3.pb, pb);

  PChartStats s4 = computePChartStats(data, 4, 5);
  EXPECT_FLOAT_EQ(s4.pbSpec, 0.05f);
  EXPECT_FLOAT_EQ(s4.ucli[2], ucl(0.05f, 25));
  EXPECT_FLOAT_EQ(s4.top, ucl(0.05f, 25));
}

TEST(PChartCalculation, AFractionAboveTheLimitRaisesTheTop) {
  // Fractions 0.5, 0, 0, 0: PB 0.125, UCL at nbar 10 is 0.4387 < 0.5.
  PChartStats s1 = computePChartStats(series({10, 10, 10, 10}, {5, 0, 0, 0}), 1, 0);
  EXPECT_LT(s1.ucl, 0.5f);
  EXPECT_FLOAT_EQ(s1.top, 0.5f);
  PChartStats s2 = computePChartStats(series({10, 10, 10, 10}, {5, 0, 0, 0}), 2, 0);
  // All sizes are 10, so each sample's own UCL is the same 0.4387 and the fraction 0.5 sets the
  // top again.
  EXPECT_FLOAT_EQ(s2.top, 0.5f);
}

TEST(PChartCalculation, SpecifiedPbOfZeroGivesZeroLimitsAndStillDraws) {
  // A PB' of zero is a valid request, unlike a PB of zero found from the data. Sigma becomes the
  // root of zero, and both limits fall on zero.
  PChartStats s = computePChartStats(series({50, 50}, {1, 2}), 3, 0);
  EXPECT_EQ(s.status, chartStatus::drawn);
  EXPECT_EQ(s.ucl, 0.0f);
  EXPECT_EQ(s.lcl, 0.0f);
  EXPECT_EQ(s.sigma, 0.0f);
  EXPECT_FLOAT_EQ(s.top, 0.04f);  // the largest fraction
}

TEST(PChartCalculation, FailsWhenPbIsZeroOrASampleCannotBeComputed) {
  struct Case {
    const char* what;
    std::vector<float> sizes, counts;
    int status;
    int badSample;  // the first bad position
  };
  // Positions count from 1, and 0 means that no sample is bad. A count may equal its size, giving
  // the fraction 1, but not exceed it. When every count is zero no single sample is at fault,
  // hence failed instead of badData.
  const Case cases[] = {
      {"every count zero", {50, 60}, {0, 0}, chartStatus::failed, 0},
      {"a size of zero", {50, 0}, {1, 0}, chartStatus::badData, 2},
      {"a negative size", {50, -5}, {1, 0}, chartStatus::badData, 2},
      {"a negative count", {50, 50}, {3, -1}, chartStatus::badData, 2},
      {"a count above its size", {50, 5}, {1, 6}, chartStatus::badData, 2},
      {"a count equal to its size", {50, 5}, {1, 5}, chartStatus::drawn, 0},
      {"the first of two bad ones", {50, 60, 0, 10}, {1, 61, 0, 11}, chartStatus::badData, 2},
      {"the first sample", {0, 60}, {0, 1}, chartStatus::badData, 1},
  };
  for (const Case& c : cases) {
    // Limits on the average size and limits on each sample's own size must reject the same data.
    for (int selection : {1, 2}) {
      const PChartStats s = computePChartStats(series(c.sizes, c.counts), selection, 0);
      EXPECT_EQ(s.status, c.status) << c.what;
      EXPECT_EQ(s.badSample, c.badSample) << c.what;
    }
  }
}

}  // namespace
}  // namespace defchart::testing
