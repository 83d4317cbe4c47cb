// The F-TABLE lookup with interpolation, significance indexes, and the
// generated table against published critical values.
#include <gtest/gtest.h>

#include <fstream>

#include "analysis_fixture.h"
#include "doeview/analysis/f_lookup.h"

namespace doeview {
namespace {

using fixture::levelTable;
using fixture::makeTable;

// Value 1000 k + 10 n + d: every cell tells where it was read.
FTable positionTable() {
  return makeTable([](int k, int n, int d) { return static_cast<float>(1000 * k + 10 * n + d); });
}

TEST(LookupFValue, ExactAndInterpolated) {
  FTable t = positionTable();
  struct Case {
    int k;
    float df1, df2;
    double expected;
  };
  const Case cases[] = {
      {3, 4, 10, 3050},             // both tabulated: n 4, d 10
      {3, 4, 12, 3050.4},           // d between 10 (pos 10) and 15 (pos 11): 3050 + 1 * 2 / 5
      {3, 4, 150, 3056},            // above 120: position 16, no interpolation
      {3, 4, 120, 3055},            // 120 itself is position 15
      {2, 12, 5, 2109},             // n between 10 and 15: 2105 + 10 * 2 / 5
      {1, 12, 40, 1117 + 1.0 / 3},  // rows 13 and 14 at df1 12: 1117 and 1118; df2 40 of 30..60
      {5, 200, 200, 5176},          // both above 120
      {4, 1, 1, 4011},
  };
  for (const Case& c : cases) {
    auto v = lookupFValue(t, c.k, c.df1, c.df2);
    ASSERT_TRUE(v.has_value()) << c.k << " " << c.df1 << " " << c.df2;
    EXPECT_TRUE(fixture::close(*v, c.expected, 1e-6)) << c.k << " " << c.df1 << " " << c.df2;
  }
}

TEST(LookupFValue, NothingWithoutDegreesOfFreedomOrRecords) {
  FTable t = positionTable();
  EXPECT_FALSE(lookupFValue(t, 3, 0, 10));
  EXPECT_FALSE(lookupFValue(t, 3, 2, 0));
  EXPECT_FALSE(lookupFValue(t, 3, 2, -4));
  EXPECT_FALSE(lookupFValue(t, 0, 2, 4));
  EXPECT_FALSE(lookupFValue(t, 6, 2, 4));
  EXPECT_FALSE(lookupFValue(FTable{}, 3, 2, 4));
  // A table cut short after level 4: level 5 is missing, level 4 is there.
  FTable shortTable = decodeFTable(std::string(64 * 64, '\0'));
  EXPECT_FALSE(shortTable.problem.empty());
  EXPECT_TRUE(lookupFValue(shortTable, 4, 2, 4));
  EXPECT_FALSE(lookupFValue(shortTable, 5, 2, 4));
}

TEST(SignificanceIndex, StopsAtTheFirstLevelExceeded) {
  // Only the levels the scan should read are in the table: one more lookup
  // would find its record missing and give -1.
  auto from = [](int first) { return [first](int k) { return k >= first; }; };
  EXPECT_EQ(significanceIndex(levelTable(from(3)), 7, 2, 12), 3);   // 20, 10, 5: three lookups
  EXPECT_EQ(significanceIndex(levelTable(from(5)), 25, 2, 12), 5);  // one lookup
  EXPECT_EQ(significanceIndex(levelTable(from(1)), 1, 2, 12), 0);   // all five
  EXPECT_EQ(significanceIndex(levelTable(), 5, 2, 12), 2);          // equal is not above
  EXPECT_EQ(significanceIndex(levelTable(from(2)), 1, 2, 12), -1);  // needs the missing 25 % level
  EXPECT_EQ(significanceIndex(FTable{}, 7, 2, 12), -1);
  EXPECT_EQ(significanceIndex(levelTable(), 7, 2, 0), -1);
}

TEST(GeneratedFTable, MatchesPublishedCriticalValues) {
  std::ifstream in(QC_PACKAGE_DIR "/F-TABLE", std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long>(in.tellg()), 5120);
  FTable t = fixture::generatedFTable();
  EXPECT_TRUE(t.problem.empty());
  constexpr float inf = 1000;  // any value above 120 reads position 16
  struct Case {
    int k;
    float df1, df2;
    double printed;
    double unit;  // last printed digit
  };
  // Printed tables of upper percentage points of the F distribution.
  const Case cases[] = {
      {3, 1, 1, 161.4, 0.1},    {3, 3, 10, 3.71, 0.01},    {4, 2, 20, 5.85, 0.01},    {1, 1, 1, 5.83, 0.01},
      {2, 5, 30, 2.05, 0.01},   {5, 1, 10, 21.04, 0.01},   {3, inf, inf, 1.00, 0.01}, {4, 1, inf, 6.63, 0.01},
      {3, inf, 10, 2.54, 0.01}, {2, inf, 120, 1.19, 0.01}, {5, 10, 10, 8.75, 0.01},   {1, inf, 1, 9.85, 0.01},
      {4, inf, 60, 1.60, 0.01}, {5, inf, 1, 636619, 1},    {2, 4, 6, 3.18, 0.01},     {4, 120, 120, 1.53, 0.01},
  };
  for (const Case& c : cases) {
    auto v = lookupFValue(t, c.k, c.df1, c.df2);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(*v, c.printed, c.unit / 2 + c.unit / 100) << c.k << " " << c.df1 << " " << c.df2;
  }
}

}  // namespace
}  // namespace doeview
