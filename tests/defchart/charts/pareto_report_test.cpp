// The Pareto analysis's printed pages after P, byte for byte: the screen
// copy and form feed, the category list in number order two to a line, and
// the data table in blocks of seven sample positions. A CR of the program
// goes out as CR LF; expected bytes are written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "defchart/charts/pareto_plot.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

const std::string eol = "\r\n";

class ParetoReportTest : public ChartsTest {
 protected:
  ChartRequest request;
  SampleSeries series;
  CategoryAmountTable amounts;
  std::array<std::string, 81> names{};
  int status = -1;

  void SetUp() override {
    ChartsTest::SetUp();
    display("C");
    st.partDetail[1] = "WIDGET";
    st.partDetail[2] = "GREEN WIDGET";
    st.studyComments[1] = blanks(30);
    st.studyComments[2] = blanks(30);
    auto& e = request.entry;
    e[1] = "DEFECT";
    e[2] = "1";
    e[4] = "1";
    e[6] = " 1";
    e[9] = "WITH";
    names[1] = "SCRATCH";
    names[2] = "DENT";
    names[3] = "CRACK";
    names[4] = "CHIP";
  }

  // Sizes 100, 100, 50; SCRATCH 2, 0, 1; DENT 0, 0, 0; CRACK 1, 1, 1.
  void workedExample() {
    series = seriesOf({100, 100, 50}, {});
    const float a[3][3] = {{2, 0, 1}, {0, 0, 1}, {1, 0, 1}};
    for (int g = 1; g <= 3; ++g)
      for (int c = 1; c <= 3; ++c) amounts.at(g, c) = a[g - 1][c - 1];
    request.entry[3] = "3";
    request.entry[5] = "3";
  }

  std::string printed(std::string_view keys = "P") {
    rt.printer.bytes.clear();
    run(keys, [&] { runPareto(st, request, status, series, amounts, names); });
    EXPECT_EQ(status, chartStatus::drawn);
    return rt.printer.bytes;
  }
};

// PART NO.: WIDGET (16 characters) to column 30, DESCRIPTION: GREEN WIDGET
// (25, from column 30) to column 65, the date; then an empty line.
const std::string partLine =
    "PART NO.: WIDGET" + blanks(13) + "DESCRIPTION: GREEN WIDGET" + blanks(10) + "12-22-2026" + eol + eol;
// The heading of the category list of DEFECT: W = 12, 34 blanks.
const std::string listHeading =
    eol + blanks(34) + "DEFECT TYPES" + eol + blanks(34) + std::string(12, '-') + eol + std::string(80, '-') + eol;

TEST_F(ParetoReportTest, TheWholePrintoutOfAThreeCategoryRange) {
  workedExample();
  const std::string expected =
      "[screen copy ]" + eol + "\x0c" +
      // Page 1: the category list, category-number order; odd C ends with one CR.
      "\x12" + partLine + listHeading + " 1)  SCRATCH" + blanks(27) + " 2)  DENT" + eol + " 3)  CRACK" + eol + "\x0c" +
      eol +
      // Page 2: the data table.
      partLine + blanks(35) + "DATA TABLE" + eol + blanks(35) + std::string(10, '-') + eol + std::string(79, '-') +
      eol + "SAMPLE # " + "       1" + "  " + "       2" + "  " + "       3" + eol + eol + "DATE     " + "    10-01" +
      " " + "    10-02" + " " + "    10-03" + eol + eol + "SIZE     " + "      100" + " " + "      100" + " " +
      "       50" + eol + eol + "DEFECT #" + eol + " 1       " + "     2" + "    " + "     0" + "    " + "     1" +
      eol + " 2       " + "     0" + "    " + "     0" + "    " + "     0" + eol + " 3       " + "     1" + "    " +
      "     1" + "    " + "     1" + eol + eol + eol + "\x0c";
  EXPECT_EQ(printed(), expected);
}

TEST_F(ParetoReportTest, AnEvenCategoryListEndsWithTwoCRsAndTheStudyCommentIsPrinted) {
  workedExample();
  request.entry[3] = "4";
  request.entry[1] = "BURRS";  // W = 11: round(34.5) is 34
  st.studyComments[1] = text("FIRST SHIFT", 30);
  st.studyComments[2] = text("NEW TOOL", 30);
  const std::string expected = "[screen copy ]" + eol + "\x0c" + "\x12" + partLine +
                               "COMMENT: " + text("FIRST SHIFT", 30) + eol + blanks(9) + text("NEW TOOL", 30) + eol +
                               eol + blanks(34) + "BURRS TYPES" + eol + blanks(34) + std::string(11, '-') + eol +
                               std::string(80, '-') + eol + " 1)  SCRATCH" + blanks(27) + " 2)  DENT" + eol +
                               " 3)  CRACK" + blanks(29) + " 4)  CHIP" + eol + eol + "\x0c" + eol + partLine;
  EXPECT_EQ(printed().substr(0, expected.size()), expected);
}

TEST_F(ParetoReportTest, ASpanOfEightPrintsTwoBlocks) {
  // One category; sample k has size 10 k and the amount k.
  series = seriesOf({10, 20, 30, 40, 50, 60, 70, 80}, {});
  for (int g = 1; g <= 8; ++g) amounts.at(g, 1) = static_cast<float>(g);
  request.entry[3] = "1";
  request.entry[5] = "8";
  const std::string tableHeading = partLine + blanks(35) + "DATA TABLE" + eol + blanks(35) + std::string(10, '-') + eol;
  const std::string block1 =
      std::string(79, '-') + eol + "SAMPLE # " + "       1" + "  " + "       2" + "  " + "       3" + "  " +
      "       4" + "  " + "       5" + "  " + "       6" + "  " + "       7" + eol + eol + "DATE     " + "    10-01" +
      " " + "    10-02" + " " + "    10-03" + " " + "    10-04" + " " + "    10-05" + " " + "    10-06" + " " +
      "    10-07" + eol + eol + "SIZE     " + "       10" + " " + "       20" + " " + "       30" + " " + "       40" +
      " " + "       50" + " " + "       60" + " " + "       70" + eol + eol + "DEFECT #" + eol + " 1       " +
      "     1" + "    " + "     2" + "    " + "     3" + "    " + "     4" + "    " + "     5" + "    " + "     6" +
      "    " + "     7" + eol + eol + eol;
  const std::string block2 = std::string(79, '-') + eol + "SAMPLE # " + "       8" + eol + eol + "DATE     " +
                             "    10-08" + eol + eol + "SIZE     " + "       80" + eol + eol + "DEFECT #" + eol +
                             " 1       " + "     8" + eol + eol + eol;
  const std::string bytes = printed();
  const std::size_t table = bytes.find("\x0c" + eol);
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(bytes.substr(table + 3), tableHeading + block1 + block2 + "\x0c");
}

TEST_F(ParetoReportTest, OnlyTheScreenCopyAndFormFeedWithoutTheTableOrForAllSamples) {
  struct Case {
    std::string what, withTable, allSamples;
  };
  const Case cases[] = {
      {"WITHOUT on a range", "WITHOUT", ""},
      {"WITH on all samples", "WITH", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    workedExample();
    request.entry[9] = c.withTable;
    request.entry[10] = c.allSamples;
    EXPECT_EQ(printed(), "[screen copy ]" + eol + "\x0c");
  }
}

}  // namespace
}  // namespace defchart::testing
