// The table of averages on screen (pages of ten factors, blank columns of
// factors with fewer levels) and on paper (every factor in one table).
#include <gtest/gtest.h>

#include "doeview/reports/averages_screen.h"
#include "tests/doeview/reports/reports_fixture.h"

namespace doeview::testing {
namespace {

// Drives the averages screen with scripted keys and reads the result back as text at a row and
// column, or as printer bytes. SetUp fills one shared experiment with eleven factors, one more
// than a page holds, so paging has a second page to reach. A run whose keys are used up stops at
// the next key wait and leaves the last screen drawn for the checks. The print test replaces part
// of this data before its run.
class AveragesTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    useFactors(11);
    setLevels(1, 4);
    average(1, 1, 1.25f);
    average(1, 2, 1.5f);
    average(1, 3, 1.75f);
    average(1, 4, 2.0f);
    // The magnitudes are picked for the number format: 150 and 1234 keep seven significant digits
    // and shift the decimal point, while 0.00005 and 12345678 are too small and too large for that
    // and switch to an exponent.
    average(2, 1, 150.0f);
    average(2, 2, 1234.0f);
    average(11, 1, 0.00005f);
    average(11, 2, 12345678.0f);
  }
};

TEST_F(AveragesTest, FirstPageShowsTenFactorsWithTheirAverages) {
  run("", [&] { runTableOfAverages(st); });
  EXPECT_EQ(text(2, 15, 17), "TABLE OF AVERAGES");
  EXPECT_EQ(text(5, 5, 70), "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4");
  EXPECT_EQ(text(6, 5, 73), "--   --------------------  ----------  ----------  ----------  ----------");
  EXPECT_EQ(text(7, 5, 16), " 1   TEMPERATURE");
  EXPECT_EQ(text(7, 32, 9), " 1.250000");
  EXPECT_EQ(text(7, 44, 9), " 1.500000");
  EXPECT_EQ(text(7, 56, 9), " 1.750000");
  EXPECT_EQ(text(7, 68, 9), " 2.000000");
  // Two levels: LEVEL 3 and LEVEL 4 stay blank.
  EXPECT_EQ(text(8, 5, 13), " 2   PRESSURE");
  EXPECT_EQ(text(8, 32, 9), " 150.0000");
  EXPECT_EQ(text(8, 44, 9), " 1234.000");
  // The LEVEL 2 value ends in column 52, so the blank stretch from 53 to 79 takes in both unused
  // columns, at 56 and 68.
  EXPECT_TRUE(blank(8, 53, 27));
  EXPECT_EQ(text(16, 5, 14), "10   FACTOR 10");
  // Ten factors fill rows 7 to 16; a blank row 17 shows that the eleventh did not spill over.
  EXPECT_TRUE(blank(17, 2, 78));
  EXPECT_EQ(text(22, 15, 17), "<PgUp> List Prev.");
  EXPECT_EQ(text(23, 50, 10), "<Esc> Exit");
}

TEST_F(AveragesTest, SecondPageHoldsTheEleventhFactorAlone) {
  run("{PGDN}", [&] { runTableOfAverages(st); });
  EXPECT_EQ(text(7, 5, 14), "11   FACTOR 11");
  // Exponent form is 11 characters wide, two more than the fixed form, and still fits because the
  // columns start 12 apart.
  EXPECT_EQ(text(7, 32, 11), " 5.0000E-05");
  EXPECT_EQ(text(7, 44, 11), " 1.2346E+07");
  // These rows held factors 2 to 10 on the first page, so paging has to clear them and not just
  // draw over row 7.
  for (int r = 8; r <= 16; ++r) EXPECT_TRUE(blank(r, 2, 78)) << "row " << r;
}

TEST_F(AveragesTest, PagingStopsAtBothEnds) {
  run("{PGDN}{PGDN}", [&] { runTableOfAverages(st); });
  // No keys left means the second PgDn was read and ignored on the last page, and the screen
  // stayed open.
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(text(7, 5, 14), "11   FACTOR 11");
  run("{PGDN}{PGUP}{PGUP}", [&] { runTableOfAverages(st); });
  EXPECT_EQ(text(7, 5, 16), " 1   TEMPERATURE");
  EXPECT_EQ(text(16, 5, 14), "10   FACTOR 10");
}

TEST_F(AveragesTest, HardcopyLeavesTheScreenAndEscLeaves) {
  run("", [&] { runTableOfAverages(st); });
  // Kept from a plain run of the first page; the second run draws that page anew, prints, and must
  // end with the same cells.
  const auto before = rt.screen.cells;
  const auto outcome = run("{F10}{ESC}", [&] { runTableOfAverages(st); });
  EXPECT_FALSE(outcome.scriptEnded);  // Esc returned to the caller
  EXPECT_EQ(rt.screen.cells, before);
  EXPECT_FALSE(rt.printer.bytes.empty());
}

// Twelve factors in one table; criterion 3 prints its units as DECIBEL and
// one sample per trial; an empty report title leaves only the stars.
TEST_F(AveragesTest, PrintedTableListsEveryFactor) {
  useFactors(12);
  setLevels(1, 4);
  setLevels(3, 3);
  st.criterion = 3;
  st.results.analysisReplications = 1;
  st.config.reportTitle.clear();
  const float a1[4] = {-2.5f, -3.25f, -1.125f, 0.5f};
  for (int l = 1; l <= 4; ++l) average(1, l, a1[l - 1]);
  average(2, 1, 10.5f);
  average(2, 2, -12.75f);
  average(3, 1, 0.03125f);
  average(3, 2, -0.25f);
  average(3, 3, 7.0f);
  // Values f and -f differ from row to row, so a swapped row or level would show. From 10 on, a
  // decimal gives way to the extra digit: 9 prints as 9.000000, 10 as 10.00000.
  for (int f = 4; f <= 12; ++f) {
    average(f, 1, static_cast<float>(f));
    average(f, 2, static_cast<float>(-f));
  }
  // F10 is pressed on the first page, yet the printout must hold all twelve factors.
  run("{F10}", [&] { runTableOfAverages(st); });

  // A minus sign takes the place of the leading blank, so both signs are nine wide. 0.03125 prints
  // as 0.031250, with no more than six decimals. TIME has three levels and ends after the value at
  // column 53.
  std::string rows =
      crlf(placed(
          {{1, "   1   TEMPERATURE"}, {29, "-2.500000"}, {41, "-3.250000"}, {53, "-1.125000"}, {65, " 0.500000"}})) +
      crlf(placed({{1, "   2   PRESSURE"}, {29, " 10.50000"}, {41, "-12.75000"}})) +
      crlf(placed({{1, "   3   TIME"}, {29, " 0.031250"}, {41, "-0.250000"}, {53, " 7.000000"}})) +
      crlf(placed({{1, "   4   SPEED"}, {29, " 4.000000"}, {41, "-4.000000"}})) +
      crlf(placed({{1, "   5   CATALYST"}, {29, " 5.000000"}, {41, "-5.000000"}}));
  const char* small[] = {" 6.000000", " 7.000000", " 8.000000", " 9.000000"};
  const char* smallNeg[] = {"-6.000000", "-7.000000", "-8.000000", "-9.000000"};
  for (int f = 6; f <= 9; ++f)
    rows += crlf(placed({{1, "   " + std::to_string(f) + "   FACTOR " + std::to_string(f)},
                         {29, small[f - 6]},
                         {41, smallNeg[f - 6]}}));
  rows += crlf(placed({{1, "  10   FACTOR 10"}, {29, " 10.00000"}, {41, "-10.00000"}}));
  rows += crlf(placed({{1, "  11   FACTOR 11"}, {29, " 11.00000"}, {41, "-11.00000"}}));
  rows += crlf(placed({{1, "  12   FACTOR 12"}, {29, " 12.00000"}, {41, "-12.00000"}}));

  // Comparing the whole job as one string also catches a stray line, a missing blank line or a
  // lost form feed.
  const std::string expected = banner("TABLE OF AVERAGES", "") + crlf() + crlf() + header(" 1 ") + crlf() +
                               crlf("  UNITS OF AVERAGES: DECIBEL") + crlf() + crlf() + rule('=') +
                               crlf("  ##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4") +
                               rule('-') + rows + crlf() + rule('-') + "\f";
  EXPECT_EQ(rt.printer.bytes, expected);
  // The fourth banner line: stars only.
  EXPECT_NE(rt.printer.bytes.find("\r\n  *" + std::string(74, ' ') + "*\r\n  *" + std::string(74, ' ') + "*\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace doeview::testing
