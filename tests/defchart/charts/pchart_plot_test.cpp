// The P-chart on the graphics screen of both display types: the frame and
// its scales, the points, the limit lines, the header and legend texts, the
// failures that draw only the header, and the keys. Expected pixels come from
// the frame table (x0, x1, y0, y1 of each display type) and the mapping
// formulas worked out by hand in single precision.
#include "defchart/charts/pchart_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "runtime/graphics.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// The plot frame of a display type in pixels.
struct Geometry {
  std::string type;
  int cw, ch;
  int x0, x1, y0, y1;
  int axisTop() const { return y0 - 3 * ch; }
  int axisY() const { return y1 + 2 * ch; }
  int axisRight() const { return x1 + 2 * cw; }
};
const Geometry colourDisplay{"C", 8, 8, 52, 316, 60, 124};
const Geometry otherDisplay{"H", 9, 14, 58, 356, 105, 217};
const Geometry displays[] = {colourDisplay, otherDisplay};

// A pixel of a point or line: (x, y).
struct Px {
  int x, y;
};

class PChartPlotTest : public ChartsTest {
 protected:
  ChartRequest request;
  SampleSeries series;
  int status = -1;

  void SetUp() override {
    ChartsTest::SetUp();
    chartData(0, 0, {});
    st.partDetail[3] = "COLOUR";
    st.partDetail[4] = "GREEN";
    st.partDetail[5] = "SHIFT";
    st.partDetail[6] = "NIGHT";
    st.partDetail[7] = "LINE";
    st.partDetail[8] = "4";
    st.partDetail[9] = "PART COMMENT";
  }

  // The request of a chart of the series on `basis` with limit selection
  // `selection` (PB' in per cent for selections 3 and 4).
  void ask(const Geometry& g, const std::string& basis, int selection, const SampleSeries& s,
           const std::string& specified = "0") {
    display(g.type);
    series = s;
    request = {};
    request.entry[1] = basis;
    request.entry[2] = std::to_string(selection);
    request.entry[3] = specified;
    request.entry[4] = "  1";
    request.entry[5] = rt::str(s.n);
    request.entry[6] = " 1";
    request.entry[7] = rt::str(s.n);
    request.entry[8] = basis == "B" ? "(BLOCK) 1 2 5" : "CAT 1";
    request.entry[9] = "WITH";
    status = -1;
  }
  // The worked example: sizes 50, 100, 50 with 2, 3, 0 defectives.
  void askWorkedExample(const Geometry& g, int selection = 1, const std::string& specified = "0") {
    ask(g, "A", selection, seriesOf({50, 100, 50}, {2, 3, 0}), specified);
  }
  rt::RunOutcome chart(const std::string& keys = "{ESC}") {
    return run(keys, [&] { runPChart(st, request, status, series); });
  }

  bool allLit(int xa, int xb, int y) const {
    for (int x = xa; x <= xb; ++x)
      if (!lit(x, y)) return false;
    return true;
  }
  bool noneLit(int xa, int xb, int y) const {
    for (int x = xa; x <= xb; ++x)
      if (lit(x, y)) return false;
    return true;
  }
  bool box3Lit(Px p) const {
    for (int dy = -1; dy <= 1; ++dy)
      if (!allLit(p.x - 1, p.x + 1, p.y + dy)) return false;
    return true;
  }
};

TEST_F(PChartPlotTest, AxesRunFromAboveTheFrameDownAndAlongTwoRowsBelowIt) {
  for (const Geometry& g : displays) {
    SCOPED_TRACE(g.type);
    askWorkedExample(g);
    chart();
    ASSERT_EQ(status, chartStatus::drawn);
    // The y axis from (x0, y0 - 3ch) to (x0, y1 + 2ch).
    for (int y = g.axisTop(); y <= g.axisY(); ++y) EXPECT_TRUE(lit(g.x0, y)) << y;
    EXPECT_FALSE(lit(g.x0, g.axisTop() - 1));
    EXPECT_FALSE(lit(g.x0, g.axisY() + 1));
    // The x axis on from there to (x1 + 2cw, y1 + 2ch).
    EXPECT_TRUE(allLit(g.x0, g.axisRight(), g.axisY()));
    EXPECT_FALSE(lit(g.x0 - 1, g.axisY()));
    EXPECT_FALSE(lit(g.axisRight() + 1, g.axisY()));
    EXPECT_FALSE(lit(g.axisRight(), g.axisY() - 1));
    // The frame's right corners are the ends of the UCL line (at the top,
    // which is the UCL here) and of the LCL line (at zero, y1).
    EXPECT_TRUE(lit(g.x1, g.y0));
    EXPECT_TRUE(lit(g.x1, g.y1));
    EXPECT_FALSE(lit(g.x1 + 1, g.y0));
    EXPECT_FALSE(lit(g.x1 + 1, g.y1));
  }
}

TEST_F(PChartPlotTest, SixYTicksAtQuartersOfTheTopWithPerCentLabels) {
  // top = UCL = 0.0788 (7.88 %): labels top * t / 4 * 100.
  const std::vector<std::string> labels = {" 0.00", " 1.97", " 3.94", " 5.91", " 7.88", " 9.85"};
  const std::vector<int> colourTicks = {124, 108, 92, 76, 60, 44};    // 124 - 16t
  const std::vector<int> otherTicks = {217, 189, 161, 133, 105, 77};  // 217 - 28t
  for (const Geometry& g : displays) {
    SCOPED_TRACE(g.type);
    askWorkedExample(g);
    chart();
    const std::vector<int>& ticks = g.type == "C" ? colourTicks : otherTicks;
    for (int t = 0; t <= 5; ++t) {
      SCOPED_TRACE(t);
      const int yt = ticks[static_cast<std::size_t>(t)];
      EXPECT_TRUE(allLit(g.x0 - 4, g.x0 + 4, yt));
      EXPECT_FALSE(lit(g.x0 - 5, yt));
      EXPECT_FALSE(lit(g.x0 + 5, yt));  // also a gap of the dashed lines at y0 and y1
      EXPECT_FALSE(lit(g.x0 - 4, yt - 1));
      EXPECT_EQ(row(16 - 2 * t, 1, 6), labels[static_cast<std::size_t>(t)] + " ");
    }
    // Between the ticks only the axis.
    EXPECT_TRUE(noneLit(g.x0 - 4, g.x0 - 1, ticks[0] - 3));
  }
}

TEST_F(PChartPlotTest, XScaleOfFiveTicksUpToTheNextMultipleOf25) {
  struct Case {
    int n;
    std::vector<std::string> labels;
  };
  const Case cases[] = {{25, {" 5", " 10", " 15", " 20", " 25"}}, {26, {" 10", " 20", " 30", " 40", " 50"}}};
  // Tick s / xmax of the way along: round(x0 + w * s / xmax) and its label column round(xs / cw).
  const std::vector<int> colourTicks = {105, 158, 210, 263, 316};
  const std::vector<int> otherTicks = {118, 177, 237, 296, 356};
  const std::vector<int> columns = {13, 20, 26, 33, 40};
  for (const Geometry& g : displays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(g.type + " N=" + std::to_string(c.n));
      std::vector<float> sizes(static_cast<std::size_t>(c.n), 100), counts;
      for (int i = 0; i < c.n; ++i) counts.push_back(i % 2 == 0 ? 2 : 4);
      ask(g, "A", 1, seriesOf(sizes, counts));
      chart();
      ASSERT_EQ(status, chartStatus::drawn);
      const std::vector<int>& ticks = g.type == "C" ? colourTicks : otherTicks;
      const int yb = g.axisY();
      for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const int xs = ticks[k];
        // On display "C" the tick's last pixel (yb + 4) is the first line of
        // row 19, where the label's cells are written over it.
        const int bottom = g.type == "C" ? yb + 3 : yb + 4;
        for (int y = yb - 4; y <= bottom; ++y) EXPECT_TRUE(lit(xs, y)) << y;
        EXPECT_FALSE(lit(xs, yb - 5));
        EXPECT_FALSE(lit(xs - 1, yb - 2));
        EXPECT_FALSE(lit(xs + 1, yb + 2));
        const std::string& label = c.labels[k];
        EXPECT_EQ(row(19, columns[k], static_cast<int>(label.size()) + 1), label + " ");
      }
      EXPECT_EQ(row(19, 1, 12), std::string(12, ' '));
    }
  }
}

TEST_F(PChartPlotTest, TwentySixSamplesFillTheLeft52PerCentOfTheFrame) {
  // Sizes 100 with 2 and 4 defectives in turn: the points at 2 % and 4 %,
  // the UCL at the top, PB 3 %, the LCL clipped to zero.
  struct Case {
    Geometry g;
    std::vector<int> xs;  // round(x0 + w * i / 50)
    int low, high;        // the y of 2 % and 4 %
    std::vector<int> lines;
  };
  const Case cases[] = {
      {colourDisplay,
       {57,  63,  68,  73,  78,  84,  89,  94,  100, 105, 110, 115, 121,
        126, 131, 136, 142, 147, 152, 158, 163, 168, 173, 179, 184, 189},
       108,
       92,
       {60, 100, 124}},
      {otherDisplay,
       {64,  70,  76,  82,  88,  94,  100, 106, 112, 118, 124, 130, 135,
        141, 147, 153, 159, 165, 171, 177, 183, 189, 195, 201, 207, 213},
       189,
       162,
       {105, 176, 217}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.type);
    std::vector<float> counts;
    for (int i = 0; i < 26; ++i) counts.push_back(i % 2 == 0 ? 2 : 4);
    ask(c.g, "A", 1, seriesOf(std::vector<float>(26, 100), counts));
    chart();
    for (std::size_t i = 0; i < 26; ++i) EXPECT_TRUE(box3Lit({c.xs[i], i % 2 == 0 ? c.low : c.high})) << i + 1;
    // Right of the last box only the three dashed lines are in the frame.
    for (int y = c.g.y0; y <= c.g.y1; ++y) {
      const bool line = y == c.lines[0] || y == c.lines[1] || y == c.lines[2];
      if (!line) {
        EXPECT_TRUE(noneLit(c.xs[25] + 2, c.g.x1, y)) << y;
      }
    }
  }
}

TEST_F(PChartPlotTest, PointsAreSquaresJoinedCentreToCentre) {
  // Worked example: the points (plotX(i), plotY(p(i))).
  struct Case {
    Geometry g;
    std::vector<Px> points;
  };
  const Case cases[] = {{colourDisplay, {{63, 92}, {73, 100}, {84, 124}}},
                        {otherDisplay, {{70, 160}, {82, 174}, {94, 217}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.type);
    askWorkedExample(c.g);
    chart();
    for (const Px& p : c.points) EXPECT_TRUE(box3Lit(p)) << p.x;
    // Each segment is a line between the centres: in every column a lit pixel
    // within half a pixel of the ideal line.
    for (std::size_t k = 0; k + 1 < c.points.size(); ++k) {
      const Px a = c.points[k], b = c.points[k + 1];
      for (int x = a.x + 2; x <= b.x - 2; ++x) {
        const double ideal = a.y + static_cast<double>(b.y - a.y) * (x - a.x) / (b.x - a.x);
        bool found = false;
        for (int y = static_cast<int>(std::floor(ideal - 0.5)); y <= static_cast<int>(std::ceil(ideal + 0.5)); ++y)
          found = found || (std::fabs(y - ideal) <= 0.5 && lit(x, y));
        EXPECT_TRUE(found) << "segment " << k + 1 << " column " << x;
      }
    }
  }
  // Equal fractions: one row through the centres, nothing above or below it
  // between the squares (the line starts at the centre, not at a corner).
  struct Flat {
    Geometry g;
    std::vector<int> xs;
    int y;
  };
  const Flat flats[] = {{colourDisplay, {63, 73, 84}, 107}, {otherDisplay, {70, 82, 94}, 188}};
  for (const Flat& c : flats) {
    SCOPED_TRACE(c.g.type + " flat");
    ask(c.g, "A", 2, seriesOf({1000, 10, 500}, {100, 1, 50}));
    chart();
    EXPECT_TRUE(allLit(c.xs[0] - 1, c.xs[2] + 1, c.y));
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_TRUE(noneLit(c.xs[k] + 2, c.xs[k + 1] - 2, c.y - 1));
      EXPECT_TRUE(noneLit(c.xs[k] + 2, c.xs[k + 1] - 2, c.y + 1));
    }
  }
}

TEST_F(PChartPlotTest, LimitLinesOfSelectionOneAreDashedFourOnFourOff) {
  // Worked example: UCL at the top, PB 2.33 %, the LCL clipped to zero.
  struct Case {
    Geometry g;
    std::vector<int> lines;  // UCL, PB, LCL
    int clearOfPoints;       // first column right of the last square
  };
  const Case cases[] = {{colourDisplay, {60, 105, 124}, 86}, {otherDisplay, {105, 184, 217}, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.type);
    askWorkedExample(c.g);
    chart();
    for (int y : c.lines) {
      SCOPED_TRACE(y);
      for (int x = c.clearOfPoints; x <= c.g.x1; ++x) EXPECT_EQ(lit(x, y), (x - c.g.x0) % 8 < 4) << x;
      EXPECT_TRUE(noneLit(c.clearOfPoints, c.g.x1 + 8, y - 1));
      EXPECT_TRUE(noneLit(c.clearOfPoints, c.g.x1 + 8, y + 1));
      EXPECT_TRUE(noneLit(c.g.x1 + 1, c.g.x1 + 8, y));
    }
  }
}

TEST_F(PChartPlotTest, SelectionsTwoAndFourTickEachSamplesLimitsLeavingOutLowerLimitsNotAboveZero) {
  struct Case {
    Geometry g;
    int selection;
    std::string specified;
    std::vector<float> sizes, counts;
    std::vector<Px> ticks;   // centres of the 5-pixel limit ticks
    std::vector<Px> absent;  // where a lower limit not above zero would be
    int centre;              // the dashed line of PB or PB'
  };
  // Selection 2: PB 0.1; UCL(i) and LCL(i) at sizes 1000, 10, 500; LCL(10) < 0.
  // Selection 4: PB' 50 %; sizes 100, 9, 10: LCL(9) is exactly 0, LCL(10) > 0.
  const Case cases[] = {
      {colourDisplay,
       2,
       "0",
       {1000, 10, 500},
       {100, 1, 50},
       {{63, 103}, {73, 60}, {84, 101}, {63, 112}, {84, 114}},
       {{73, 155}},
       107},
      {otherDisplay,
       2,
       "0",
       {1000, 10, 500},
       {100, 1, 50},
       {{70, 180}, {82, 105}, {94, 176}, {70, 196}, {94, 200}},
       {{82, 271}},
       188},
      {colourDisplay,
       4,
       "50",
       {100, 9, 10},
       {50, 4, 5},
       {{63, 82}, {73, 60}, {84, 62}, {63, 102}, {84, 122}},
       {{73, 124}},
       92},
      {otherDisplay,
       4,
       "50",
       {100, 9, 10},
       {50, 4, 5},
       {{70, 144}, {82, 105}, {94, 108}, {70, 178}, {94, 214}},
       {{82, 217}},
       161},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g.type + " selection " + std::to_string(c.selection));
    ask(c.g, "A", c.selection, seriesOf(c.sizes, c.counts), c.specified);
    chart();
    ASSERT_EQ(status, chartStatus::drawn);
    for (const Px& t : c.ticks) {
      EXPECT_TRUE(allLit(t.x - 2, t.x + 2, t.y)) << t.x << "," << t.y;
      EXPECT_FALSE(lit(t.x - 3, t.y)) << t.x << "," << t.y;
      EXPECT_FALSE(lit(t.x + 3, t.y)) << t.x << "," << t.y;
    }
    for (const Px& a : c.absent) EXPECT_TRUE(noneLit(a.x - 2, a.x + 2, a.y)) << a.y;
    // The centre line is dashed; there are no UCL and LCL lines or labels.
    for (int x = 100; x <= c.g.x1; ++x) EXPECT_EQ(lit(x, c.centre), (x - c.g.x0) % 8 < 4) << x;
    for (int r = 1; r <= 25; ++r) {
      EXPECT_NE(row(r, 42, 3), "UCL") << r;
      EXPECT_NE(row(r, 42, 3), "LCL") << r;
    }
  }
}

TEST_F(PChartPlotTest, HeaderOfPartStudyAndRange) {
  for (const Geometry& g : displays) {
    SCOPED_TRACE(g.type);
    askWorkedExample(g);
    chart();
    // "ACME QUALITY REPORT" (19) at round((60 - 19) / 2) = round(20.5) = 20.
    EXPECT_EQ(row(1), std::string(19, ' ') + "ACME QUALITY REPORT" + std::string(21, ' ') + "DATE: 12-22-2026" +
                          std::string(5, ' '));
    EXPECT_EQ(row(3, 47), " PART NO.: WIDGET" + std::string(9 + 8, ' '));  // the number is 15 wide
    EXPECT_EQ(row(4, 48), "DESCRIPTION: GREEN WIDGET" + std::string(3 + 5, ' '));
    EXPECT_EQ(row(5, 48, 14), "COLOUR: GREEN ");
    EXPECT_EQ(row(6, 48, 14), "SHIFT: NIGHT  ");
    EXPECT_EQ(row(7, 48, 8), "LINE: 4 ");
    EXPECT_EQ(row(8, 48, 13), "STUDY NO.: 1 ");
    EXPECT_EQ(row(9, 48, 13), "PART COMMENT ");
    EXPECT_EQ(row(11, 48, 14), "SAMPLES 1 - 3 ");
    EXPECT_EQ(row(12, 48, 25), "10-01-2026 TO 10-03-2026 ");
    EXPECT_EQ(row(5, 1, 29), " P(%)" + std::string(16, ' ') + "P-CHART ");
    EXPECT_EQ(row(6, 21, 9), " ------- ");
  }
}

TEST_F(PChartPlotTest, AHeadingTooLongForItsRowStartsAtColumnOneAndIsCutBeforeTheDate) {
  display("C");
  st.config.reportHeading = std::string(30, 'A') + std::string(30, 'B');  // 60: column round(0 / 2) = 0
  askWorkedExample(colourDisplay);
  chart();
  EXPECT_EQ(row(1), std::string(30, 'A') + std::string(29, 'B') + "DATE: 12-22-2026" + std::string(5, ' '));
  // 58 characters still fit: column round(2 / 2) = 1.
  st.config.reportHeading = std::string(58, 'H');
  askWorkedExample(colourDisplay);
  chart();
  EXPECT_EQ(row(1, 1, 65), std::string(58, 'H') + " DATE: ");
}

TEST_F(PChartPlotTest, LegendOfTheWorkedExample) {
  for (const Geometry& g : displays) {
    SCOPED_TRACE(g.type);
    askWorkedExample(g);
    chart();
    EXPECT_EQ(row(8, 41, 5), " UCL ");
    EXPECT_EQ(row(14, 41, 4), " PB ");
    EXPECT_EQ(row(16, 41, 5), " LCL ");
    EXPECT_EQ(row(14, 50), " AVERAGE SAMPLE SIZE=    67    ");
    EXPECT_EQ(row(15, 50), " UCL= 7.88" + std::string(5, ' ') + "LCL= 0.00" + std::string(7, ' '));
    EXPECT_EQ(row(16, 50), " PB= 2.33" + std::string(6, ' ') + "SIGMA= 1.849" + std::string(4, ' '));
    EXPECT_EQ(row(18, 48), " * CONTROL LIMITS CALCULATED" + std::string(5, ' '));
    EXPECT_EQ(row(20, 48, 19), " ANALYSIS BASED ON ");
    EXPECT_EQ(row(21, 48), " NUMBER DEFECTIVE" + std::string(16, ' '));
    EXPECT_EQ(row(22), std::string(80, ' '));
    EXPECT_EQ(request.entry[8], "DEFECTIVE");
  }
}

TEST_F(PChartPlotTest, LegendOfTheOtherSelectionsAndTitles) {
  struct Case {
    int selection;
    std::string basis, specified;
    std::vector<float> sizes, counts;
    int centreRow;
    std::string centreLabel;
    std::vector<std::string> rows14to16;  // from column 51, 29 cells
    std::string limits, title, row22, entry8;
  };
  const std::string blank(29, ' ');
  const Case cases[] = {
      {2,
       "1",
       "0",
       {1000, 10, 500},
       {100, 1, 50},
       14,
       "PB ",
       {blank, blank, "PB=10.00" + std::string(21, ' ')},
       "CALCULATED",
       "NUMBER CAT 1",
       "",
       "CAT 1"},
      {3,
       "A",
       "2",
       {50, 100, 50},
       {2, 3, 0},
       14,
       "PB'",
       {"AVERAGE SAMPLE SIZE=    67   ", "UCL= 7.14     LCL= 0.00      ", "PB'= 2.00     SIGMA= 1.715   "},
       "SPECIFIED",
       "NUMBER DEFECTIVE",
       "",
       "DEFECTIVE"},
      {4,
       "B",
       "50",
       {100, 9, 10},
       {50, 4, 5},
       12,
       "PB'",
       {blank, blank, "P'=50.00" + std::string(21, ' ')},
       "SPECIFIED",
       "NUMBER (BLOCK):",
       " 1 2 5",
       "(BLOCK)"},
  };
  for (const Geometry& g : displays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(g.type + " selection " + std::to_string(c.selection));
      ask(g, c.basis, c.selection, seriesOf(c.sizes, c.counts), c.specified);
      chart();
      ASSERT_EQ(status, chartStatus::drawn);
      EXPECT_EQ(row(c.centreRow, 42, 3), c.centreLabel);
      for (int r = 14; r <= 16; ++r) EXPECT_EQ(row(r, 51, 29), c.rows14to16[static_cast<std::size_t>(r - 14)]) << r;
      EXPECT_EQ(row(18, 49), "* CONTROL LIMITS " + c.limits + std::string(15 - c.limits.size(), ' '));
      EXPECT_EQ(row(21, 49), c.title + std::string(32 - c.title.size(), ' '));
      EXPECT_EQ(row(22, 48), c.row22 + std::string(33 - c.row22.size(), ' '));
      EXPECT_EQ(request.entry[8], c.entry8);
    }
  }
}

TEST_F(PChartPlotTest, ScaleValuesOfAHundredPerCentOrMoreOverflowTheirTemplate) {
  // Selection 4 with PB' 50 % and a sample of 9: the top is UCL(0.5, 9) = 1.
  ask(colourDisplay, "A", 4, seriesOf({100, 9, 10}, {50, 4, 5}), "50");
  chart();
  EXPECT_EQ(row(10, 1, 6), "75.00 ");
  EXPECT_EQ(row(8, 1, 8), "%100.00 ");
  EXPECT_EQ(row(6, 1, 8), "%125.00 ");
}

TEST_F(PChartPlotTest, FailuresOfTheCalculationDrawOnlyTheHeader) {
  struct Case {
    std::string name;
    std::vector<float> sizes, counts;
    int status;
  };
  const Case cases[] = {
      {"PB = 0", {50, 100, 50}, {0, 0, 0}, chartStatus::failed},
      {"a size of 0", {50, 0, 50}, {2, 0, 0}, chartStatus::badData},
      {"a count above its size", {50, 10, 50}, {2, 11, 0}, chartStatus::badData},
  };
  for (const Geometry& g : displays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(g.type + " " + c.name);
      ask(g, "A", 1, seriesOf(c.sizes, c.counts));
      const rt::RunOutcome out = chart("P");
      EXPECT_EQ(status, c.status);
      EXPECT_FALSE(out.scriptEnded);
      EXPECT_EQ(keysLeft(), 1u);  // no key was waited for
      EXPECT_EQ(rt.graphics.mode, g.type == "C" ? 2 : 3);
      EXPECT_EQ(st.graphicsActive, 1);
      EXPECT_EQ(row(3, 48, 10), "PART NO.: ");
      EXPECT_EQ(row(12, 48, 24), "10-01-2026 TO 10-03-2026");
      // Nothing left of the header column, below the heading.
      int litPixels = 0;
      for (int y = g.ch; y < 24 * g.ch; ++y)
        for (int x = 0; x < 47 * g.cw; ++x) litPixels += lit(x, y) ? 1 : 0;
      EXPECT_EQ(litPixels, 0);
      for (int r = 13; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
      EXPECT_TRUE(rt.printer.bytes.empty());
    }
  }
}

TEST_F(PChartPlotTest, EscReturnsAndPPrintsOtherKeysAreIgnored) {
  struct Case {
    std::string keys;
    bool printed;
    bool waiting;  // still waiting when the script ran out
    std::size_t left;
  };
  const std::string copy = "[screen copy ]\r\n\f";
  const Case cases[] = {
      {"{ESC}", false, false, 0}, {"x{F1}{ENTER}{ESC}", false, false, 0},
      {"x{F1}", false, true, 0},  {"P{ESC}", true, false, 1},
      {"xp", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    rt.printer.bytes.clear();
    askWorkedExample(colourDisplay);
    request.entry[9] = "WITHOUT";
    const rt::RunOutcome out = chart(c.keys);
    EXPECT_EQ(out.scriptEnded, c.waiting);
    EXPECT_EQ(keysLeft(), c.left);
    EXPECT_EQ(rt.printer.bytes, c.printed ? copy : "");
    EXPECT_EQ(status, chartStatus::drawn);
    // The routine leaves the graphics screen as it is.
    EXPECT_EQ(rt.graphics.mode, 2);
    EXPECT_EQ(st.graphicsActive, 1);
  }
}

TEST_F(PChartPlotTest, APrinterErrorGoesToTheChartErrorReportingAndF10PrintsOn) {
  const std::filesystem::path spool = work / "spool";
  rt.printer.setting = {rt::PrinterKind::Raw, (spool / "lpt").string()};  // its directory is missing
  askWorkedExample(colourDisplay);
  request.entry[9] = "WITHOUT";
  std::string message;
  whenKeyTaken(rt::keys::f10, [&] {
    message = row(25);
    std::filesystem::create_directories(spool);
  });
  const rt::RunOutcome out = chart("P{F10}");
  EXPECT_FALSE(out.scriptEnded);
  EXPECT_FALSE(out.ended);
  const std::string offered = "DEVICE ERROR, <F10> CONTINUE, <esc> QUIT TO DOS";
  EXPECT_EQ(message, offered + std::string(80 - offered.size(), ' '));
  EXPECT_EQ(row(25), std::string(80, ' '));
  const std::string copy = "[screen copy " + (spool / "lpt").string() + "-001.png]\r\n\f";
  EXPECT_EQ(readBytes(spool / "lpt"), copy);
  EXPECT_TRUE(std::filesystem::exists(spool / "lpt-001.png"));

  // Esc at the message ends the program.
  rt.printer.setting = {rt::PrinterKind::Raw, (work / "missing" / "lpt").string()};
  askWorkedExample(colourDisplay);
  EXPECT_TRUE(chart("P{ESC}").ended);
}

}  // namespace
}  // namespace defchart::testing
