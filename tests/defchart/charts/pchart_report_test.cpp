// The P-chart's printout after P: the screen copy, the form feed and, with
// "WITH", the data table, byte for byte as worked out by hand from the
// column positions (a CR the program writes goes out as CR LF).
#include "defchart/charts/pchart_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defchart/charts/pchart_plot.h"
#include "runtime/format.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

const std::string crlf = "\r\n";
const std::string dashes = std::string(80, '-') + crlf;
const std::string screenCopy = "[screen copy ]\r\n\f";
// Row 1 of the table: part number (15 wide) at 1, description (15 wide) at 30, date at 65.
const std::string partLine = "PART NO.: WIDGET" + std::string(9 + 4, ' ') + "DESCRIPTION: GREEN WIDGET" +
                             std::string(3 + 7, ' ') + "12-22-2026" + crlf;
// Ten characters centred on an 80-column line need (80 - 10) / 2 = 35 blanks in front, so the
// title and its underline both start at column 36.
const std::string tableTitle = std::string(35, ' ') + "DATA TABLE" + crlf + std::string(35, ' ') + "----------" + crlf;
const std::string columnTitles = "SAMP.  DATE      SAMPLE      NUMBER      SAMP.  DATE     SAMPLE      NUMBER" + crlf;

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class PChartReportTest : public ChartsTest {
 protected:
  ChartRequest request;
  SampleSeries series;
  int status = -1;

  // Fills the request by hand, as no selection screen runs before the chart here. Entry 1 is the
  // basis, entry 9 decides on the data table, and entries 5 and 7 both carry the number of samples
  // in the series.
  void chartOf(const std::string& basis, const SampleSeries& s, const std::string& table) {
    display("C");
    series = s;
    request.entry[1] = basis;
    request.entry[2] = "1";
    request.entry[3] = "0";
    request.entry[4] = "  1";
    request.entry[5] = rt::str(s.n);
    request.entry[6] = " 1";
    request.entry[7] = rt::str(s.n);
    // Basis A gets a title here too, yet its table is headed DEFECTIVE, so a heading taken from
    // this entry would show up as CAT 1. For a block the table heading stops after "(BLOCK)" and
    // leaves out the categories 2 and 4.
    request.entry[8] = basis == "B" ? "(BLOCK) 2 4" : "CAT 1";
    request.entry[9] = table;
  }
  rt::RunOutcome chart(const std::string& keys = "P") {
    return run(keys, [&] { runPChart(st, request, status, series); });
  }
};

TEST_F(PChartReportTest, OddNumberOfSamplesWithAStudyComment) {
  // The study has no samples of its own: sizes and counts in the table come from the series passed
  // to runPChart, the comment from the study.
  chartData(0, 0, {}, "FIRST LOT");
  chartOf("A", seriesOf({50, 100, 50}, {2, 3, 0}), "WITH");
  const rt::RunOutcome out = chart();
  // After P the chart returns by itself instead of waiting for another key.
  EXPECT_FALSE(out.scriptEnded);
  ASSERT_EQ(status, chartStatus::drawn);
  // A sample takes 34 characters and 7 blanks follow it, so the second one of a pair starts at
  // column 42.
  const std::string expected =
      screenCopy + partLine + "\x12" + crlf + "COMMENT: FIRST LOT" + spaces(21) + crlf +  // comment 1, 30 wide
      spaces(9 + 30) + crlf +                                                             // comment 2, blank
      tableTitle + dashes + columnTitles + " NO." + spaces(14) + "SIZE" + spaces(5) + "DEFECTIVE" + spaces(6) + "NO." +
      spaces(13) + "SIZE" + spaces(5) + "DEFECTIVE" + crlf + crlf + dashes + "  1  10-01-2026     50           2" +
      spaces(7) + "  2  10-02-2026    100           3" + crlf + "  3  10-03-2026     50           0" + spaces(7) +
      crlf +  // the odd one ends at column 42
      "\f";
  EXPECT_EQ(rt.printer.bytes, expected);
}

TEST_F(PChartReportTest, EvenNumberOfSamplesOnABlockWithoutAStudyComment) {
  chartData(0, 0, {}, "   ");  // blanks only: no comment lines
  // Two samples complete a row, which ends its own line, so the CR LF before the form feed gives a
  // blank line. After an odd last sample that same CR LF ends the half-filled row.
  chartOf("B", seriesOf({40, 120}, {1, 3}), "WITH");
  chart();
  ASSERT_EQ(status, chartStatus::drawn);
  // "(BLOCK)" (7) at round(33 - 3.5) = 30 and round(73 - 3.5) = 70.
  const std::string expected = screenCopy + partLine + "\x12" + crlf + tableTitle + dashes + columnTitles + " NO." +
                               spaces(14) + "SIZE" + spaces(7) + "(BLOCK)" + spaces(6) + "NO." + spaces(13) + "SIZE" +
                               spaces(7) + "(BLOCK)" + crlf + crlf + dashes + "  1  10-01-2026     40           1" +
                               spaces(7) + "  2  10-02-2026    120           3" + crlf + crlf + "\f";
  EXPECT_EQ(rt.printer.bytes, expected);
}

TEST_F(PChartReportTest, WithoutTheTablePPrintsTheScreenCopyAndAFormFeedOnly) {
  chartData(0, 0, {}, "FIRST LOT");
  chartOf("A", seriesOf({50, 100, 50}, {2, 3, 0}), "WITHOUT");
  chart();
  EXPECT_EQ(rt.printer.bytes, screenCopy);
  // Esc prints nothing.
  rt.printer.bytes.clear();
  // The table is requested this time, so an empty printout is due to Esc and not to the table
  // choice.
  chartOf("A", seriesOf({50, 100, 50}, {2, 3, 0}), "WITH");
  chart("{ESC}");
  EXPECT_EQ(rt.printer.bytes, "");
}

TEST_F(PChartReportTest, TheTitleIsCentredOnColumns33And73) {
  struct Case {
    std::string title;
    int c1, c2;  // round(33 - L / 2), round(73 - L / 2), halves to even
  };
  // Both directions of a half are covered: 28.5 goes down to 28 and 25.5 goes up to 26. Rounding
  // halves up would put DEFECTIVE at 29 and CAT 1 at 31.
  const Case cases[] = {
      {"DEFECTIVE", 28, 68},        // 28.5, 68.5
      {"CAT 1", 30, 70},            // 30.5, 70.5
      {"CAT 12", 30, 70},           // 30, 70
      {"AB", 32, 72},               // 32, 72
      {"CATEGORY NUMBER", 26, 66},  // 25.5, 65.5
  };
  chartData(0, 0, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    rt.printer.bytes.clear();
    // The print position is held apart from the collected bytes, so it is reset as well; the
    // expected columns count from 1.
    rt.printer.column = 1;
    printPChartTable(st, c.title, seriesOf({10, 10}, {1, 1}));
    std::string line = spaces(80);
    auto put = [&](int column, const std::string& text) {
      line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    };
    put(2, "NO.");
    put(19, "SIZE");
    put(c.c1, c.title);
    put(43, "NO.");
    put(59, "SIZE");
    put(c.c2, c.title);
    // The printed line ends right after the second title, so the padding goes. CATEGORY NUMBER
    // fills columns 66 to 80, where the erase starts at the very end of the string and removes
    // nothing.
    line.erase(static_cast<std::size_t>(c.c2 - 1) + c.title.size());
    EXPECT_NE(rt.printer.bytes.find(crlf + line + crlf + crlf + dashes), std::string::npos) << rt.printer.bytes;
  }
}

}  // namespace
}  // namespace defchart::testing
