// The optimal combination screen and its printed report, from a combination
// filled in by hand.
#include <gtest/gtest.h>

#include "doeview/reports/optimum_screen.h"
#include "runtime/cp437.h"
#include "tests/doeview/reports/reports_fixture.h"

namespace doeview::testing {
namespace {

// Checks how a finished optimal combination is shown and printed, with no calculation involved.
// SetUp puts the levels, the predicted response and its bounds straight into st.optimum, and the
// tests change single fields before a run when they need another case. Screen checks read the
// cells left by the last run; print checks compare the bytes sent by F10.
class OptimumTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    OptimalCombination& o = st.optimum;
    // One character per factor, in factor order: a digit is the chosen level, 0 a factor that is
    // not critical, P a pooled one. "20P10" thus gives TEMPERATURE level 2, SPEED level 1, TIME
    // pooled, and PRESSURE and CATALYST not critical.
    o.optimalLevels = "20P10";
    o.predictedOptimum = 52.5f;
    // The bounds lie evenly around 52.5, by 4.25 at 95% and by 7 at 99%, and all four differ, so a
    // swapped pair would be noticed.
    o.lower95 = 48.25f;
    o.upper95 = 56.75f;
    o.lower99 = 45.5f;
    o.upper99 = 59.5f;
  }
};

TEST_F(OptimumTest, ScreenShowsLevelsSetupsAndBounds) {
  run("", [&] { runOptimalCombination(st); });
  EXPECT_EQ(text(2, 15, 19), "OPTIMAL COMBINATION");
  // Character 186 is the double vertical line of code page 437; it parts the factor table from the
  // response panel.
  for (int r = 4; r <= 20; ++r) EXPECT_EQ(rt.screen.at(r, 52).ch, 186) << "row " << r;
  EXPECT_EQ(text(5, 3, 40), "##  FACTOR                 LEVEL   SETUP");
  EXPECT_EQ(text(6, 3, 45), "--  --------------------   -----   ----------");
  EXPECT_EQ(text(7, 3, 15), " 1  TEMPERATURE");
  EXPECT_EQ(text(7, 32, 10), "2     HIGH");
  EXPECT_EQ(text(8, 32, 18), "-     NOT CRITICAL");
  EXPECT_EQ(text(9, 32, 12), "-     POOLED");
  EXPECT_EQ(text(10, 3, 9), " 4  SPEED");
  EXPECT_EQ(text(10, 32, 10), "1     L4.1");
  EXPECT_EQ(text(11, 32, 18), "-     NOT CRITICAL");
  EXPECT_EQ(text(5, 57, 16), "OPTIMAL RESPONSE");
  EXPECT_EQ(text(6, 57, 16), "----------------");
  EXPECT_EQ(text(8, 55, 18), "OPTIMAL:  52.50000");
  EXPECT_EQ(text(10, 55, 20), "USING 95% CONFIDENCE");
  EXPECT_EQ(text(11, 57, 22), " 48.25000 TO  56.75000");
  EXPECT_EQ(text(13, 55, 20), "USING 99% CONFIDENCE");
  EXPECT_EQ(text(14, 57, 22), " 45.50000 TO  59.50000");
  EXPECT_EQ(text(17, 55, 9), "CRITERIA:");
  EXPECT_EQ(text(18, 57, 17), "MAXIMIZE RESPONSE");
  EXPECT_EQ(text(22, 50, 14), "<F10> Hardcopy");
}

TEST_F(OptimumTest, UnknownBoundsShowDashes) {
  // The numeric bounds from SetUp stay in place, so the dashes can only come from this flag.
  st.optimum.boundsKnown = false;
  st.criterion = 3;
  run("{F10}", [&] { runOptimalCombination(st); });
  EXPECT_EQ(text(11, 57, 11), "--- TO --- ");
  EXPECT_EQ(text(14, 57, 11), "--- TO --- ");
  EXPECT_EQ(text(18, 57, 20), "MINIMIZE VARIABILITY");
  EXPECT_NE(
      rt.printer.bytes.find("\r\n  USING 95% CONFIDENCE:   --- TO ---\r\n  USING 99% CONFIDENCE:   --- TO ---\r\n"),
      std::string::npos);
}

TEST_F(OptimumTest, PagesOfTenFactors) {
  useFactors(11);
  // The string grows with the factor count; only its eleventh character names a level, which puts
  // the one chosen setup on the second page.
  st.optimum.optimalLevels = "00000000002";
  run("{PGDN}{PGDN}", [&] { runOptimalCombination(st); });
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(text(7, 3, 13), "11  FACTOR 11");
  EXPECT_EQ(text(7, 32, 10), "2     L11.");  // the setup text "L11.2"
  // Columns 2 to 51 only, since the dividing line stands in column 52.
  EXPECT_TRUE(blank(8, 2, 50));
  const auto outcome = run("{PGDN}{PGUP}{ESC}", [&] { runOptimalCombination(st); });
  EXPECT_FALSE(outcome.scriptEnded);
  EXPECT_EQ(text(16, 3, 13), "10  FACTOR 10");
}

TEST_F(OptimumTest, PrintedCombination) {
  // The comma operator runs the screen first and then takes its cells, so the picture dates from
  // before the printing run.
  const auto before = (run("", [&] { runOptimalCombination(st); }), rt.screen.cells);
  run("{F10}", [&] { runOptimalCombination(st); });
  EXPECT_EQ(rt.screen.cells, before);
  const std::string comment = "______________________";
  // The comment rule is printed on every factor row, including those that show a dash for the
  // level.
  auto factor = [&](const std::string& name, const std::string& level, const std::string& setup) {
    return crlf(placed({{1, name}, {32, level}, {37, setup}, {52, comment}}));
  };
  const std::string expected =
      banner("OPTIMAL COMBINATION") + crlf() + crlf() + header() + crlf() + crlf("  UNITS OF AVERAGES: PSI") +
      crlf("  CRITERIA:          MAXIMIZE RESPONSE") + crlf() + crlf() + rule('=') +
      crlf("  ##   FACTOR                LEVEL  SETUP          COMMENT") + rule('-') +
      factor("   1   TEMPERATURE", "2", "HIGH") + factor("   2   PRESSURE", "-", "NOT CRITICAL") +
      factor("   3   TIME", "-", "POOLED") + factor("   4   SPEED", "1", "L4.1") +
      factor("   5   CATALYST", "-", "NOT CRITICAL") + crlf() + crlf() + crlf() + rule('=') +
      crlf("  OPTIMAL RESPONSE:") + rule('-') + crlf("  OPTIMAL:                 52.50000") +
      crlf("  USING 95% CONFIDENCE:    48.25000 TO  56.75000") +
      crlf("  USING 99% CONFIDENCE:    45.50000 TO  59.50000") + "\f";
  EXPECT_EQ(rt.printer.bytes, expected);
}

}  // namespace
}  // namespace doeview::testing
