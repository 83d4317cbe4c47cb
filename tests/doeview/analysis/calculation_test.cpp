// The transformation, level averages and the analysis of variance.
// Expected values are the definitional sums of squares (squared deviations
// of level, cell and trial means from the grand mean), worked out with exact
// fractions apart from the code under test.
#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "doeview/analysis/anova_calc.h"
#include "doeview/analysis/significance.h"
#include "doeview/analysis/transform.h"

namespace doeview {
namespace {

using fixture::close;
using fixture::levelTable;
using fixture::makeBlock;

const std::vector<std::string> full2x2{"11", "12", "21", "22"};
const std::vector<std::string> full2x2x2{"111", "112", "121", "122", "211", "212", "221", "222"};

TEST(Transform, SumOrDecibelPerTrial) {
  AnalysisResults r;
  ExperimentBlock b = makeBlock({2}, {"1", "2"}, {{10, 12}, {1, 2}});
  EXPECT_EQ(transformResponses(b, 1, r), "");
  EXPECT_FLOAT_EQ(r.trialValue[1], 22);
  EXPECT_FLOAT_EQ(r.analysisReplications, 2);

  ExperimentBlock four = makeBlock({2}, {"1", "2"}, {{1, 2, 3, 4}, {2, 4, 6, 8}});
  EXPECT_EQ(transformResponses(four, 3, r), "");
  EXPECT_TRUE(close(r.trialValue[1], -2.2184875));  // -10 log10(5/3)
  EXPECT_TRUE(close(r.trialValue[2], -8.2390874));  // -10 log10(20/3)
  EXPECT_FLOAT_EQ(r.analysisReplications, 1);
  EXPECT_FLOAT_EQ(four.replicationCount, 4);  // the block keeps its count
}

TEST(Calculation, LevelAveragesCountEachReplication) {
  AnalysisResults r;
  ExperimentBlock b = makeBlock({2}, {"1", "2", "1", "2"}, {{10, 12}, {20, 21}, {14, 16}, {30, 33}});
  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  EXPECT_FLOAT_EQ(r.levelAverage[1][1], 13);  // (22 + 30) / (2 trials * 2)
  EXPECT_FLOAT_EQ(r.levelAverage[1][2], 26);
  EXPECT_FLOAT_EQ(r.levelAverage[1][3], 0);  // no third level
  AnalysisResults minimize;
  ASSERT_EQ(runCalculation(b, 2, levelTable(), minimize), "");
  EXPECT_EQ(minimize.levelAverage, r.levelAverage);
  EXPECT_EQ(minimize.itemSS, r.itemSS);
}

TEST(Calculation, TwoFactorsWithInteraction) {
  AnalysisResults r;
  ExperimentBlock b = makeBlock({2, 2}, full2x2, {{10, 12}, {15, 14}, {20, 23}, {30, 26}}, 2);
  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  EXPECT_EQ(r.itemCount, 3);
  EXPECT_EQ(r.pairCount, 1);
  EXPECT_EQ(r.pairCodes[1], "12");
  EXPECT_TRUE(close(r.correctionFactor, 2812.5));
  EXPECT_TRUE(close(r.grandMean, 18.75));
  EXPECT_TRUE(close(r.totalSS, 357.5));
  EXPECT_FLOAT_EQ(r.totalDF, 7);
  EXPECT_TRUE(close(r.itemSS[1], 288));
  EXPECT_TRUE(close(r.itemSS[2], 50));
  EXPECT_TRUE(close(r.itemSS[3], 4.5));
  EXPECT_FLOAT_EQ(r.itemDF[3], 1);
  EXPECT_TRUE(close(r.errorSS, 15));
  EXPECT_FLOAT_EQ(r.errorDF, 4);
  EXPECT_TRUE(close(r.errorMS, 3.75));
  EXPECT_TRUE(close(r.itemF[1], 288 / 3.75));
  EXPECT_EQ(r.poolFlags, "000");
  EXPECT_EQ(r.pooledFlag, 0);
  EXPECT_FLOAT_EQ(r.unpooledError.df, 4);
}

TEST(Calculation, ThreeFactorsWithHigherOrderRow) {
  AnalysisResults r;
  ExperimentBlock b =
      makeBlock({2, 2, 2}, full2x2x2, {{3, 5}, {4, 4.5}, {8, 7}, {9, 11}, {12, 10}, {13, 14}, {6, 8}, {15, 12}}, 2);
  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  EXPECT_EQ(r.itemCount, 7);
  EXPECT_EQ(r.pairCodes[1], "12");
  EXPECT_EQ(r.pairCodes[2], "13");
  EXPECT_EQ(r.pairCodes[3], "23");
  const double ss[] = {0, 92.640625, 6.890625, 34.515625, 43.890625, 9.765625, 9.765625, 0.765625};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_TRUE(close(r.itemSS[static_cast<std::size_t>(i)], ss[i], 1e-4)) << i;
    EXPECT_FLOAT_EQ(r.itemDF[static_cast<std::size_t>(i)], 1) << i;
  }
  EXPECT_TRUE(close(r.totalSS, 211.859375));
  EXPECT_TRUE(close(r.errorSS, 13.625));
  EXPECT_FLOAT_EQ(r.errorDF, 8);
  EXPECT_TRUE(close(r.itemMS[7], 0.765625, 1e-4));
  EXPECT_TRUE(close(r.levelAverage[3][2], 10.3125));
}

TEST(Calculation, DecibelValuesAreSingleObservations) {
  AnalysisResults r;
  ExperimentBlock b = makeBlock({2, 2}, full2x2, {{1, 2, 3, 4}, {2, 4, 6, 8}, {1, 1.5, 2, 2.5}, {10, 11, 12, 14}}, 2);
  ASSERT_EQ(runCalculation(b, 3, levelTable(), r), "");
  EXPECT_FLOAT_EQ(r.analysisReplications, 1);
  EXPECT_EQ(r.itemCount, 2);  // no interaction, error by difference
  EXPECT_EQ(r.pairCount, 0);
  EXPECT_FLOAT_EQ(r.totalDF, 3);
  EXPECT_FLOAT_EQ(r.errorDF, 1);
  EXPECT_TRUE(close(r.totalSS, 76.925309, 1e-5));
  EXPECT_TRUE(close(r.itemSS[1], 23.091962, 1e-5));
  EXPECT_TRUE(close(r.itemSS[2], 52.356659, 1e-5));
  EXPECT_TRUE(close(r.errorSS, 1.4766873, 1e-4));
  EXPECT_TRUE(close(r.grandMean, -2.8260826));
  EXPECT_TRUE(close(r.levelAverage[2][2], -6.4439777));
}

TEST(Calculation, SaturatedLayoutLeavesNoError) {
  AnalysisResults r;
  ExperimentBlock b = makeBlock({2, 2, 2}, {"111", "122", "212", "221"}, {{5}, {7}, {9}, {15}});
  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  EXPECT_TRUE(close(r.itemSS[1], 36));
  EXPECT_TRUE(close(r.itemSS[2], 16));
  EXPECT_TRUE(close(r.itemSS[3], 4));
  EXPECT_FLOAT_EQ(r.errorDF, 0);
  EXPECT_FLOAT_EQ(r.errorSS, 0);
  EXPECT_FLOAT_EQ(r.errorMS, 0);
  EXPECT_FALSE(fValuesComputable(r));
  EXPECT_FLOAT_EQ(r.itemF[1], 0);
}

TEST(Calculation, SkippedFValuesKeepTheLastComputed) {
  AnalysisResults r;
  ExperimentBlock replicated = makeBlock({2, 2}, full2x2, {{10, 12}, {15, 14}, {20, 23}, {30, 26}}, 2);
  ASSERT_EQ(runCalculation(replicated, 1, levelTable(), r), "");
  const float f1 = r.itemF[1];
  ExperimentBlock saturated = makeBlock({2, 2, 2}, {"111", "122", "212", "221"}, {{5}, {7}, {9}, {15}});
  ASSERT_EQ(runCalculation(saturated, 1, levelTable(), r), "");
  EXPECT_FLOAT_EQ(r.itemF[1], f1);
  EXPECT_EQ(r.itemSignificance[1], 5);
  EXPECT_TRUE(close(r.itemSS[1], 36));
}

TEST(Calculation, ThreeLevelFactorsOnOneIdleColumn) {
  AnalysisResults r;
  // Factors 1 and 2 have levels 1, 2 in the first half and 2, 3 in the
  // second; factor 3 is an ordinary two-level column.
  ExperimentBlock b = makeBlock({3, 3, 2}, {"111", "122", "212", "221", "221", "232", "322", "331"},
                                {{10}, {12}, {15}, {13}, {20}, {25}, {30}, {28}}, 4);
  ASSERT_EQ(runCalculation(b, 1, levelTable(), r), "");
  EXPECT_EQ(r.idleColumnCodes, "01");
  EXPECT_TRUE(close(r.itemSS[0], 351.125));  // halves 50 and 103, counted once
  EXPECT_FLOAT_EQ(r.itemDF[0], 1);
  EXPECT_TRUE(close(r.itemSS[1], 51.25));  // 9 in the first half, 42.25 in the second
  EXPECT_TRUE(close(r.itemSS[2], 2.25));
  EXPECT_TRUE(close(r.itemMS[1], 25.625));
  EXPECT_FLOAT_EQ(r.itemDF[1], 2);
  EXPECT_TRUE(close(r.itemSS[3], 15.125));
  EXPECT_TRUE(close(r.totalSS, 420.875));
  EXPECT_FLOAT_EQ(r.errorDF, 1);
  EXPECT_TRUE(close(r.errorSS, 1.125, 1e-4));
  const double average1[] = {0, 15.25, 18.25, 24.75};
  const double average2[] = {0, 18.75, 18.75, 20.25};
  for (std::size_t l = 1; l <= 3; ++l) {
    EXPECT_TRUE(close(r.levelAverage[1][l], average1[l])) << l;
    EXPECT_TRUE(close(r.levelAverage[2][l], average2[l])) << l;
  }
}

// D. C. Montgomery, Design and Analysis of Experiments, 5th edition (Wiley,
// 2001), Example 5.3, the soft drink bottling problem: deviation from the
// target fill height for percent carbonation (10, 12, 14), operating
// pressure (25, 30 psi) and line speed (200, 250 bpm), two replicates. The
// book's analysis of variance: SS A 252.750, B 45.375, C 22.042, AB 5.250,
// AC 0.583, BC 1.042, ABC 1.083, error 8.500 (12 df), total 336.625; F
// 178.412, 64.059, 31.118, 3.706, 0.412, 1.471, 0.765.
TEST(Calculation, SoftDrinkBottlingExample) {
  ExperimentBlock b = makeBlock(
      {3, 2, 2}, {"111", "112", "121", "122", "211", "212", "221", "222", "311", "312", "321", "322"},
      {{-3, -1}, {-1, 0}, {-1, 0}, {1, 1}, {0, 1}, {2, 1}, {2, 3}, {6, 5}, {5, 4}, {7, 6}, {7, 9}, {10, 11}}, 2);
  AnalysisResults r;
  ASSERT_EQ(runCalculation(b, 1, fixture::generatedFTable(), r), "");
  ASSERT_EQ(r.itemCount, 7);
  const double ss[] = {0, 252.750, 45.375, 22.042, 5.250, 0.583, 1.042, 1.083};
  const double df[] = {0, 2, 1, 1, 2, 2, 1, 2};
  const double f[] = {0, 178.412, 64.059, 31.118, 3.706, 0.412, 1.471, 0.765};
  for (std::size_t i = 1; i <= 7; ++i) {
    EXPECT_NEAR(r.itemSS[i], ss[i], 0.0005) << i;
    EXPECT_FLOAT_EQ(r.itemDF[i], static_cast<float>(df[i])) << i;
    EXPECT_NEAR(r.itemF[i], f[i], 0.0005) << i;
  }
  EXPECT_EQ(r.pairCodes[2], "13");
  EXPECT_NEAR(r.errorSS, 8.500, 0.0005);
  EXPECT_FLOAT_EQ(r.errorDF, 12);
  EXPECT_NEAR(r.totalSS, 336.625, 0.0005);
  // Against the published critical values at 2 and 12 df (12 interpolated
  // between 10 and 15): F(0.001) 13.5, F(0.05) 3.93, F(0.10) 2.83, F(0.25) 1.57.
  EXPECT_EQ(r.itemSignificance[1], 5);
  EXPECT_EQ(r.itemSignificance[2], 5);
  EXPECT_EQ(r.itemSignificance[3], 5);
  EXPECT_EQ(r.itemSignificance[4], 2);
  EXPECT_EQ(r.itemSignificance[5], 0);
  EXPECT_EQ(r.itemSignificance[7], 0);
  // Pure sums of squares: A 252.75 - 2 * 8.5 / 12; AC below 2 MS(error)
  // gives its whole SS to the error.
  EXPECT_NEAR(r.itemPureSS[1], 251.3333, 0.0005);
  EXPECT_FLOAT_EQ(r.itemPureSS[5], 0);
  EXPECT_NEAR(r.errorPureSS, 15.125, 0.0005);
  EXPECT_NEAR(itemContribution(r, 1), 74.6627, 0.0005);
  EXPECT_NEAR(errorContribution(r), 4.4932, 0.0005);
}

// An eight-run orthogonal array: D. C. Montgomery, Design and Analysis of
// Experiments, 5th edition (Wiley, 2001), Example 8.1, the 2^(4-1) half
// fraction (D = ABC) of the pilot-plant filtration rate experiment, runs
// (1) 45, ad 100, bd 45, ab 65, cd 75, ac 60, bc 80, abcd 96. The book's
// effect estimates: A 19.00, B 1.50, C 14.00, D 16.50, AB + CD -1.00,
// AC + BD -18.50, AD + BC 19.00. With the seven columns of the array as
// factors, each sum of squares is N / 4 times the squared effect (2 e^2) and
// the array leaves no error; pooling the two smallest columns (B and AB)
// gives an error of 6.5 on 2 degrees of freedom.
TEST(Calculation, FiltrationRateHalfFraction) {
  //                 A  B  C  D  AB AC AD
  ExperimentBlock b = makeBlock(
      {2, 2, 2, 2, 2, 2, 2}, {"1111222", "2112112", "1212121", "2211211", "1122211", "2121121", "1221112", "2222222"},
      {{45}, {100}, {45}, {65}, {75}, {60}, {80}, {96}}, 1);
  AnalysisResults r;
  const FTable table = fixture::generatedFTable();
  ASSERT_EQ(runCalculation(b, 1, table, r), "");
  const double effect[] = {0, 19.00, 1.50, 14.00, 16.50, -1.00, -18.50, 19.00};
  for (std::size_t i = 1; i <= 7; ++i) {
    EXPECT_NEAR(r.itemSS[i], 2 * effect[i] * effect[i], 0.001) << i;
    EXPECT_NEAR(r.levelAverage[i][2] - r.levelAverage[i][1], effect[i], 0.0001) << i;
  }
  EXPECT_NEAR(r.totalSS, 3071.5, 0.001);
  EXPECT_FLOAT_EQ(r.errorDF, 0);
  EXPECT_FALSE(fValuesComputable(r));

  r.poolFlags = "0100100";
  applyPooling(b, table, r);
  EXPECT_NEAR(r.errorSS, 6.5, 0.001);
  EXPECT_FLOAT_EQ(r.errorDF, 2);
  EXPECT_NEAR(r.itemF[1], 722 / 3.25, 0.01);
  EXPECT_NEAR(r.itemF[6], 684.5 / 3.25, 0.01);
  // F(0.01; 1, 2) = 98.50 and F(0.001; 1, 2) = 998.5: A, C, D, AC and AD
  // are significant at 1 %.
  for (std::size_t i : {1, 3, 4, 6, 7}) EXPECT_EQ(r.itemSignificance[i], 4) << i;
}

TEST(Calculation, FailuresNameTheCauseAndLeaveNoResults) {
  ExperimentBlock good = makeBlock({2, 2}, full2x2, {{10, 12}, {15, 14}, {20, 23}, {30, 26}}, 2);
  struct Case {
    ExperimentBlock block;
    int criterion;
    const char* message;
  };
  ExperimentBlock oneLevel = good;
  oneLevel.factorText(1, 2) = "1";
  const Case cases[] = {
      {makeBlock({2, 2}, {"11", "11", "21", "21"}, {{1}, {2}, {3}, {5}}), 1, "FACTOR 2 LEVEL 2 IS USED BY NO TRIAL"},
      {makeBlock({2}, {"1", "2"}, {{1, 2, 3, 4}, {3, 3, 3, 3}}), 3,
       "TRIAL 2: ALL REPLICATIONS ARE EQUAL, THE DECIBEL VALUE CANNOT BE FORMED"},
      {oneLevel, 1, "FACTOR 2 HAS ONE LEVEL, ITS SUM OF SQUARES HAS NO DEGREES OF FREEDOM"},
      // Three factors and their interactions on four trials.
      {makeBlock({2, 2, 2}, {"111", "122", "212", "221"}, {{1, 2}, {3, 5}, {2, 7}, {4, 4}}, 2), 1,
       "THE LAYOUT LEAVES THE HIGHER-ORDER INTERACTIONS -3 DEGREES OF FREEDOM, THEIR MEAN SQUARE CANNOT BE FORMED"},
      {makeBlock({2, 2, 2, 2}, {"1111", "1222", "2122", "2211"}, {{1}, {2}, {3}, {5}}), 1,
       "THE FACTORS NEED 4 DEGREES OF FREEDOM, THE TRIALS GIVE ONLY 3"},
  };
  for (const Case& c : cases) {
    AnalysisResults r;
    ASSERT_EQ(runCalculation(good, 1, levelTable(), r), "");
    EXPECT_EQ(runCalculation(c.block, c.criterion, levelTable(), r), c.message);
    EXPECT_FLOAT_EQ(r.totalSS, 0);
    EXPECT_EQ(r.itemCount, 0);
    EXPECT_FLOAT_EQ(r.itemF[1], 0);
    EXPECT_EQ(r.poolFlags, "");
  }
}

// The eight-trial array and two welds per trial (the spot welding demo).
const std::vector<std::string> l8{"1111111", "1112222", "1221122", "1222211",
                                  "2121212", "2122121", "2211221", "2212112"};
const std::vector<std::vector<double>> welds{{9.10, 9.24},   {7.71, 7.69},   {10.78, 10.91}, {9.55, 9.43},
                                             {10.94, 10.79}, {11.22, 11.18}, {10.45, 10.90}, {11.45, 11.44}};
const std::string notBalanced =
    ", BELOW ZERO: THE LAYOUT IS NOT BALANCED (EVERY LEVEL OF A FACTOR, AND EVERY PAIR OF LEVELS OF TWO FACTORS, IN "
    "EQUALLY MANY TRIALS) AND CANNOT BE ANALYSED";

TEST(Calculation, AnUnbalancedLayoutWithASumOfSquaresBelowZeroIsRefused) {
  std::vector<std::string> missing = l8;
  missing.pop_back();
  std::vector<std::vector<double>> missingWelds = welds;
  missingWelds.pop_back();
  std::vector<std::string> tooOften = l8;
  tooOften[0] = "1111211";  // factor 5 at level 1 in 3 trials, at 2 in 5
  std::vector<std::string> confounded = l8;
  for (std::string& t : confounded) t[1] = t[0];  // column 2 the same as column 1
  std::vector<std::string> notFull = full2x2x2;
  notFull[4] = "111";  // twice, and no 211
  struct Case {
    const char* what;
    ExperimentBlock block;
    std::string item;
    double ss;  // the definitional sum, in double precision
  };
  const Case cases[] = {
      {"the last trial missing", makeBlock({2, 2, 2, 2, 2, 2, 2}, missing, missingWelds, 1), "THE ERROR", -3.059864},
      {"a level too often", makeBlock({2, 2, 2, 2, 2, 2, 2}, tooOften, welds, 1), "THE ERROR", -5.400817},
      {"two columns confounded", makeBlock({2, 2, 2, 2, 2, 2, 2}, confounded, welds, 1), "THE ERROR", -8.943500},
      {"a full factorial with a combination twice",
       makeBlock({2, 2, 2}, notFull, {{3, 5}, {4, 4.5}, {8, 7}, {9, 11}, {12, 10}, {13, 14}, {6, 8}, {15, 12}}, 2),
       "THE INTERACTION 1 X 2", -38.469792},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysisResults r;
    ASSERT_EQ(runCalculation(makeBlock({2, 2, 2, 2, 2, 2, 2}, l8, welds, 1), 1, levelTable(), r), "");
    const std::string problem = runCalculation(c.block, 1, levelTable(), r);
    const std::string head = "THE SUM OF SQUARES OF " + c.item + " COMES OUT ";
    ASSERT_TRUE(problem.starts_with(head)) << problem;
    ASSERT_TRUE(problem.ends_with(notBalanced)) << problem;
    const std::string value = problem.substr(head.size(), problem.size() - head.size() - notBalanced.size());
    EXPECT_NEAR(std::stod(value), c.ss, 1e-3 * std::fabs(c.ss)) << value;
    EXPECT_FLOAT_EQ(r.totalSS, 0);
    EXPECT_EQ(r.itemCount, 0);
  }
}

TEST(Calculation, RoundingBelowZeroInABalancedLayoutIsNoRefusal) {
  // Responses far from zero with little spread: the sums of squares are
  // differences of large single-precision sums, and the error of the
  // saturated array can round below zero.
  const auto shiftedBy = [](ExperimentBlock b, double offset) {
    for (std::size_t t = 1; t <= 8; ++t)
      for (std::size_t k = 1; k <= 2; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", welds[t - 1][k - 1] + offset);
        b.response(static_cast<int>(t), static_cast<int>(k)) = text;
      }
    return b;
  };
  for (double offset : {0.0, 1000.0, 100000.0, -3.0e6}) {
    SCOPED_TRACE(offset);
    AnalysisResults r;
    EXPECT_EQ(runCalculation(shiftedBy(makeBlock({2, 2, 2, 2, 2, 2, 2}, l8, welds, 1), offset), 1, levelTable(), r),
              "");
    EXPECT_EQ(runCalculation(shiftedBy(makeBlock({2, 2, 2}, full2x2x2, welds, 2), offset), 2, levelTable(), r), "");
  }
  // Every response the same: each sum of squares is zero, or next to it.
  AnalysisResults r;
  EXPECT_EQ(runCalculation(makeBlock({2, 2, 2}, {"111", "122", "212", "221"}, {{1.1}, {1.1}, {1.1}, {1.1}}), 1,
                           levelTable(), r),
            "");
}

}  // namespace
}  // namespace doeview
