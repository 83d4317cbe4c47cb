// The Pareto analysis on the graphics screen: pixels of the axes, ticks and
// bars on both display types, the texts of the four report types, the
// header, the failures and the keys. Expected pixels and texts are worked
// out by hand from the geometry and templates of the chart.
#include "defchart/charts/pareto_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// An 80-column row with the texts placed at their columns.
std::string placed(const std::vector<std::pair<int, std::string>>& texts) {
  std::string r(80, ' ');
  for (const auto& [column, s] : texts) r.replace(static_cast<std::size_t>(column - 1), s.size(), s);
  return r;
}

class ParetoPlotTest : public ChartsTest {
 protected:
  ChartRequest request;
  SampleSeries series;
  CategoryAmountTable amounts;
  std::array<std::string, 81> names{};
  int status = -1;

  void SetUp() override {
    ChartsTest::SetUp();
    display("C");
    st.config.reportHeading = "ACME QUALITY REPORT";
    st.partDetail[1] = "WIDGET";
    st.partDetail[2] = "GREEN WIDGET";
    st.partDetail[3] = "LINE";
    st.partDetail[4] = "4";
    st.partDetail[5] = "SHIFT";
    st.partDetail[6] = "B";
    st.partDetail[7] = "OPERATOR";
    st.partDetail[8] = "JONES";
    st.partDetail[9] = "FIRST RUN";
    auto& e = request.entry;
    e[1] = "DEFECT";
    e[4] = "1";
    e[6] = " 1";
    e[9] = "WITHOUT";
  }

  // Sizes 100, 100, 50; SCRATCH 2, 0, 1; DENT 0, 0, 0; CRACK 1, 1, 1:
  // totals 3, 0, 3, in order CRACK, SCRATCH, DENT.
  void workedExample(int type, const std::string& title = "DEFECT") {
    series = seriesOf({100, 100, 50}, {});
    const float a[3][3] = {{2, 0, 1}, {0, 0, 1}, {1, 0, 1}};
    for (int g = 1; g <= 3; ++g)
      for (int c = 1; c <= 3; ++c) amounts.at(g, c) = a[g - 1][c - 1];
    names[1] = "SCRATCH";
    names[2] = "DENT";
    names[3] = "CRACK";
    auto& e = request.entry;
    e[1] = title;
    e[2] = std::to_string(type);
    e[3] = "3";
    e[5] = "3";
    e[7] = " 3";
    e[8] = " 3";
  }

  // One sample of size 500; category c (CAT c) has the amount c, c = 1 to 20.
  void twentyCategories() {
    series = seriesOf({500}, {});
    for (int c = 1; c <= 20; ++c) {
      amounts.at(1, c) = static_cast<float>(c);
      names[static_cast<std::size_t>(c)] = "CAT " + std::to_string(c);
    }
    auto& e = request.entry;
    e[2] = "1";
    e[3] = "20";
    e[5] = "1";
  }

  rt::RunOutcome analyse(std::string_view keys) {
    return run(keys, [&] { runPareto(st, request, status, series, amounts, names); });
  }

  int litIn(int xa, int ya, int xb, int yb) const {
    int n = 0;
    for (int y = ya; y <= yb; ++y)
      for (int x = xa; x <= xb; ++x) n += lit(x, y) ? 1 : 0;
    return n;
  }
  // A box outline with the corners (xa, ya) and (xb, yb): the edges lit, the
  // inside and the pixels just beyond the right edge dark.
  void expectBox(int xa, int ya, int xb, int yb, const std::string& what) {
    for (int x = xa; x <= xb; ++x) {
      EXPECT_TRUE(lit(x, ya)) << what << " top x " << x;
      EXPECT_TRUE(lit(x, yb)) << what << " bottom x " << x;
    }
    for (int y = ya; y <= yb; ++y) {
      EXPECT_TRUE(lit(xa, y)) << what << " left y " << y;
      EXPECT_TRUE(lit(xb, y)) << what << " right y " << y;
      EXPECT_FALSE(lit(xb + 1, y)) << what << " beyond y " << y;
    }
    if (xb - xa >= 2) {
      EXPECT_EQ(litIn(xa + 1, ya + 1, xb - 1, yb - 1), 0) << what << " inside";
    }
  }
};

// The geometry of a display: bar area x0, x1, y0, the tick columns, the
// axis margin t and the tick rows relative to y1.
struct Display {
  std::string type;
  int cw, ch;
  int x0, x1, y0;
  int t;
  int tickTop, tickBottom;  // relative to y1
  std::vector<int> ticks;
};

// x0 = whole part of cw * 51.5, x1 of cw * 73.5, y0 of ch * 8.5; the
// ticks at x0 + (x1 - x0) * q / 4 rounded halves to even (9 by 14:
// 512.5 -> 512, 611.5 -> 612).
const Display displays[] = {
    {"C", 8, 8, 412, 588, 68, 1, -1, 3, {456, 500, 544, 588}},
    {"H", 9, 14, 463, 661, 119, 4, 2, 6, {512, 562, 612, 661}},
};

int rowToY(const Display& d, int r) { return d.ch * r - d.ch / 2; }

TEST_F(ParetoPlotTest, ThreeCategoriesAxesTicksAndBarsOnBothDisplays) {
  for (const Display& d : displays) {
    SCOPED_TRACE(d.type);
    display(d.type);
    workedExample(2);
    analyse("{ESC}");
    ASSERT_EQ(status, chartStatus::drawn);
    ASSERT_EQ(rt.graphics.mode, d.type == "C" ? 2 : 3);
    // The graphics screen says it calculates before it does.
    const std::vector<std::string> working = rowShownWhileWorking(10);
    ASSERT_FALSE(working.empty());
    EXPECT_EQ(working.back(), "PERFORMING CALCULATIONS");
    const int y1 = rowToY(d, 11);  // L = 3 + 8
    const int bottom = y1 + d.t;
    // Axes: up the left side from y0, along the bottom to x1.
    for (int y = d.y0; y <= bottom; ++y) EXPECT_TRUE(lit(d.x0, y)) << "axis y " << y;
    for (int x = d.x0; x <= d.x1; ++x) EXPECT_TRUE(lit(x, bottom)) << "axis x " << x;
    EXPECT_FALSE(lit(d.x0 - 1, bottom));
    EXPECT_FALSE(lit(d.x1 + 1, bottom));
    EXPECT_FALSE(lit(d.x0, bottom + 1));
    // Quarter ticks across the bottom axis.
    for (int xq : d.ticks) {
      for (int y = y1 + d.tickTop; y <= y1 + d.tickBottom; ++y) EXPECT_TRUE(lit(xq, y)) << "tick " << xq << " y " << y;
      EXPECT_FALSE(lit(xq, y1 + d.tickTop - 1)) << "tick " << xq;
      EXPECT_FALSE(lit(xq, y1 + d.tickBottom + 1)) << "tick " << xq;
      EXPECT_FALSE(lit(xq + 1, y1 + d.tickBottom)) << "tick " << xq;
    }
    // CRACK and SCRATCH share the largest total and reach x1; DENT (0) is
    // a box without width on the axis.
    const int yk[] = {rowToY(d, 9), rowToY(d, 10), rowToY(d, 11)};
    expectBox(d.x0, yk[0] - 4, d.x1, yk[0], "bar 1");
    expectBox(d.x0, yk[1] - 4, d.x1, yk[1], "bar 2");
    for (int y = yk[2] - 4; y <= yk[2]; ++y) EXPECT_TRUE(lit(d.x0, y));
    EXPECT_EQ(litIn(d.x0 + 1, yk[2] - 4, d.x1 + 1, std::min(yk[2], y1 + d.tickTop - 1)), 0);
    // Nothing else in the chart area. Axes: (bottom - y0 + 1) + (x1 - x0);
    // ticks 4 each off the axis; the boxes 2 * width + 2 * 5 - 4 less the
    // pixels they share with the axis (1 for bar 1, 5 for bar 2, all of bar 3).
    const int width = d.x1 - d.x0 + 1;
    const int box = 2 * width + 2 * 5 - 4;
    const int expected = (bottom - d.y0 + 1) + (d.x1 - d.x0) + 4 * 4 + (box - 1) + (box - 5);
    EXPECT_EQ(litIn(d.x0 - 8, yk[0] - 4, d.x1 + 8, y1 + d.tickBottom + 2), expected);
  }
}

TEST_F(ParetoPlotTest, TwentyCategoriesShowFifteenBars) {
  // Bars for totals 20 down to 6 of base 210, scaled to 20:
  // x0 + (x1 - x0) * n / 20 rounded, halves to even.
  const std::vector<int> ends[] = {
      {588, 579, 570, 562, 553, 544, 535, 526, 518, 509, 500, 491, 482, 474, 465},
      {661, 651, 641, 631, 621, 612, 602, 592, 582, 572, 562, 552, 542, 532, 522},
  };
  for (int i = 0; i < 2; ++i) {
    const Display& d = displays[i];
    SCOPED_TRACE(d.type);
    display(d.type);
    twentyCategories();
    analyse("{ESC}");
    ASSERT_EQ(status, chartStatus::drawn);
    const int y1 = rowToY(d, 23);  // L = 15 + 8
    for (int y = d.y0; y <= y1 + d.t; ++y) EXPECT_TRUE(lit(d.x0, y));
    EXPECT_FALSE(lit(d.x0, y1 + d.t + 1));
    for (int x = d.x0; x <= d.x1; ++x) EXPECT_TRUE(lit(x, y1 + d.t));
    for (int xq : d.ticks) EXPECT_TRUE(lit(xq, y1 + d.tickBottom)) << xq;
    for (int k = 1; k <= 15; ++k) {
      const int yk = rowToY(d, 8 + k);
      const int xe = ends[i][static_cast<std::size_t>(k - 1)];
      EXPECT_TRUE(lit(xe, yk - 2)) << "bar " << k;
      EXPECT_FALSE(lit(xe + 1, yk - 2)) << "bar " << k;
      EXPECT_TRUE(lit(d.x0 + 1, yk - 4)) << "bar " << k;
      EXPECT_TRUE(lit(d.x0 + 1, yk)) << "bar " << k;
    }
    // Row 24 stays empty across the bar area.
    EXPECT_EQ(litIn(d.x0 - 8, 23 * d.ch, d.x1 + 8, 24 * d.ch - 1), 0);
    EXPECT_EQ(row(9), placed({{1, text("CAT 20", 30) + "     20" + "       9.52"}}));
    EXPECT_EQ(row(23), placed({{1, text("CAT 6", 30) + "      6" + "       2.86"}, {77, "(%)"}}));
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(row(8 + k, 1, 30), text("CAT " + std::to_string(21 - k), 30)) << k;
    EXPECT_EQ(row(24), blanks(80));
    // The totals count all 20 categories: 210 of 500 sampled.
    EXPECT_EQ(row(25), placed({{1, "TOTAL SAMPLED:        500"}, {31, "    210"}, {52, " % OF TOTAL DEFECTS"}}));
  }
}

TEST_F(ParetoPlotTest, TheTextsOfTheFourReportTypes) {
  struct Case {
    int type;
    std::string title;
    std::string typeHeading, pluralTitle, unitHeading, unit;
    std::string shareColumn[3];  // CRACK, SCRATCH, DENT, after the total
    std::string totals;          // at column 31 of the totals line
    std::string caption;         // at column 52 of the totals line
  };
  const Case cases[] = {
      {1,
       "DEFECT",
       "DEFECT TYPE",
       "DEFECTS",
       "#       %",
       "(%)",
       {"      50.00", "      50.00", "       0.00"},
       "      6",
       " % OF TOTAL DEFECTS"},
      {2,
       "DEFECT",
       "DEFECT TYPE",
       "DEFECTS",
       "#       %",
       "(%)",
       {"       1.20", "       1.20", "       0.00"},
       "              2.40",
       "  % OF TOTAL SAMPLED"},
      {3,
       "FLAW",
       "FLAW TYPE",
       "FLAWS",
       "#      PPM",
       "PPM",
       {"     500,000", "     500,000", "           0"},
       "      6",
       "PPM OF TOTAL FLAWS"},
      {4,
       "DEFECT",
       "DEFECT TYPE",
       "DEFECTS",
       "#      PPM",
       "PPM",
       {"      12,000", "      12,000", "           0"},
       "             24,000",
       "  PPM OF TOTAL SAMPLED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    workedExample(c.type, c.title);
    analyse("{ESC}");
    ASSERT_EQ(status, chartStatus::drawn);
    EXPECT_EQ(row(7), placed({{36, c.pluralTitle}}));
    EXPECT_EQ(row(8), placed({{1, c.typeHeading}, {38, c.unitHeading}, {60, "PARETO ANALYSIS"}}));
    EXPECT_EQ(row(9), placed({{1, text("CRACK", 30) + "      3" + c.shareColumn[0]}}));
    EXPECT_EQ(row(10), placed({{1, text("SCRATCH", 30) + "      3" + c.shareColumn[1]}}));
    EXPECT_EQ(row(11), placed({{1, text("DENT", 30) + "      0" + c.shareColumn[2]}, {77, c.unit}}));
    EXPECT_EQ(row(12), blanks(80));
    EXPECT_EQ(row(13), placed({{1, "TOTAL SAMPLED:        250"}, {31, c.totals}, {52, c.caption}}));
    for (int r = 14; r <= 25; ++r) EXPECT_EQ(row(r), blanks(80)) << r;
  }
}

TEST_F(ParetoPlotTest, TheHeaderOfARangeAndOfAllSamples) {
  workedExample(2);
  request.entry[4] = "1";
  request.entry[5] = "3";
  analyse("{ESC}");
  EXPECT_EQ(row(1), placed({{24, "ACME QUALITY REPORT"}, {65, "DATE: 12-22-2026"}}));  // round(47 / 2): 24
  EXPECT_EQ(row(2), placed({{2, "PART NUMBER: WIDGET"}, {45, "DESCRIPTION: GREEN WIDGET"}}));
  EXPECT_EQ(row(3), placed({{2, "LINE: 4"}, {45, "10-01-2026 TO 10-03-2026"}}));
  EXPECT_EQ(row(4), placed({{2, "SHIFT: B"}, {45, "SAMPLE 1 TO 3"}}));
  EXPECT_EQ(row(5), placed({{2, "OPERATOR: JONES"}, {45, "STUDY NO.:  1"}}));
  EXPECT_EQ(row(6), placed({{2, "FIRST RUN"}}));

  // All samples: the first and last sample that counts, and the count.
  workedExample(2);
  request.entry[10] = "12";
  series.date[2] = "10-11-2026";
  analyse("{ESC}");
  EXPECT_EQ(row(3), placed({{2, "LINE: 4"}, {45, "10-01-2026 TO 10-11-2026"}}));
  EXPECT_EQ(row(4), placed({{2, "SHIFT: B"}, {45, "SAMPLE  1 TO 12"}}));
}

TEST_F(ParetoPlotTest, AHeadingTooLongForRowOneStartsAtColumnOneAndStopsBeforeTheDate) {
  std::string heading;
  for (int i = 0; i < 70; ++i) heading += static_cast<char>('A' + i % 26);
  st.config.reportHeading = heading;
  workedExample(1);
  analyse("{ESC}");
  EXPECT_EQ(row(1), heading.substr(0, 64) + "DATE: 12-22-2026");
}

TEST_F(ParetoPlotTest, NothingButTheCalculationNoticeWhenTheAnalysisCannotBeDrawn) {
  struct Case {
    std::string what;
    int type;
    std::vector<float> sizes;
    float amount;  // of category 1 in every sample
    int status;
  };
  const Case cases[] = {
      {"every category empty", 1, {10, 10}, 0, chartStatus::failed},
      {"every category empty, nothing sampled", 4, {0, 0}, 0, chartStatus::failed},
      {"nothing sampled, share of samples", 2, {0, 0}, 1, chartStatus::badData},
      {"nothing sampled, PPM of samples", 4, {0, 0}, 1, chartStatus::badData},
  };
  for (const Display& d : displays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(d.type + ": " + c.what);
      display(d.type);
      series = seriesOf(c.sizes, {});
      amounts.clear();
      for (int g = 1; g <= 2; ++g) amounts.at(g, 1) = c.amount;
      request.entry[2] = std::to_string(c.type);
      request.entry[3] = "2";
      request.entry[9] = "WITH";
      rt.printer.bytes.clear();
      const rt::RunOutcome out = analyse("P");
      EXPECT_FALSE(out.scriptEnded);
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(keysLeft(), 1u);  // no key was waited for
      EXPECT_EQ(rt.graphics.mode, d.type == "C" ? 2 : 3);
      EXPECT_EQ(st.graphicsActive, 1);
      for (int r = 1; r <= 25; ++r) {
        if (r == 10) {
          EXPECT_EQ(row(r), placed({{28, "PERFORMING CALCULATIONS"}}));
        } else if (r == 12) {
          EXPECT_EQ(row(r), placed({{34, "PLEASE WAIT"}}));
        } else {
          EXPECT_EQ(row(r), blanks(80)) << r;
        }
      }
      // No pixel outside the two text rows.
      EXPECT_EQ(litIn(0, 0, rt.graphics.width - 1, 9 * d.ch - 1), 0);
      EXPECT_EQ(litIn(0, 10 * d.ch, rt.graphics.width - 1, 11 * d.ch - 1), 0);
      EXPECT_EQ(litIn(0, 12 * d.ch, rt.graphics.width - 1, rt.graphics.height - 1), 0);
      EXPECT_EQ(rt.printer.bytes, "");
    }
  }
}

TEST_F(ParetoPlotTest, StatusIsDrawnAfterADrawnAnalysis) {
  workedExample(1);
  status = chartStatus::failed;
  analyse("{ESC}");
  EXPECT_EQ(status, chartStatus::drawn);
  EXPECT_EQ(st.graphicsActive, 1);
}

TEST_F(ParetoPlotTest, EscLeavesAndOtherKeysAreIgnored) {
  workedExample(1);
  const rt::RunOutcome out = analyse("X{F1}{ENTER}{ESC}P");
  EXPECT_FALSE(out.scriptEnded);
  EXPECT_EQ(keysLeft(), 1u);  // the P after Esc
  EXPECT_EQ(rt.printer.bytes, "");
}

TEST_F(ParetoPlotTest, PPrintsTheScreenAndAFormFeed) {
  workedExample(1);
  const rt::RunOutcome out = analyse("X{F1}p{ESC}");
  EXPECT_FALSE(out.scriptEnded);
  EXPECT_EQ(keysLeft(), 1u);  // the Esc after p
  EXPECT_EQ(rt.printer.bytes, "[screen copy ]\r\n\x0c");
  EXPECT_EQ(rt.printer.screenCopies, 1);
}

}  // namespace
}  // namespace defchart::testing
