// The P-chart selection screen: its texts, the basis and limit fields, F5's
// checks, the PB' prompt, the block entry, the samples handed to the chart
// and the message of a chart that cannot be drawn.
#include "defchart/charts/pchart_selection.h"

#include <gtest/gtest.h>

#include <functional>

#include "defchart/charts/chart_menu.h"
#include "defchart/shell/frame.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// n samples of size 10 with 2 defective and amounts 1, 0, 2 (categories 1
// to 3), those in `deleted` marked "Y".
std::vector<TestSample> samples(int n, const std::set<int>& deleted = {}) {
  std::vector<TestSample> s;
  for (int k = 1; k <= n; ++k) s.push_back({"10", "2", {"1", "0", "2"}, deleted.count(k) ? "Y" : "N"});
  return s;
}

// A text the program is not expected to store, so an entry that still holds it was not written
// during the run.
constexpr const char* unset = "UNSET";

class PChartSelectionTest : public ChartsTest {
 protected:
  void SetUp() override {
    ChartsTest::SetUp();
    display("C");
    // These are the entries filled in when a chart is started: the study number, the number of
    // counting samples and the title. They outlive a run, so tests that loop over cases set the
    // one they look at back to unset themselves.
    for (int e : {6, 7, 8}) st.chartRequest.entry[static_cast<std::size_t>(e)] = unset;
  }
  // The reports menu, F1 and the keys.
  rt::RunOutcome selection(const std::string& script) {
    return run("{F1}" + script, [&] { runChartMenu(st); });
  }
  std::string entry(int n) const { return st.chartRequest.entry[static_cast<std::size_t>(n)]; }
  // The list is used from index 1 up to count, so element 0 is not part of the block.
  std::vector<int> block() const {
    std::vector<int> b;
    for (int j = 1; j <= st.blockList.count; ++j) b.push_back(st.blockList.category[static_cast<std::size_t>(j)]);
    return b;
  }
  // When a script runs out the program is waiting for a key, so the cursor position tells which
  // field it waits in: (6, 47) is the basis, (9, 25) the limit selection.
  void expectCursor(int r, int c) {
    EXPECT_EQ(rt.screen.row, r);
    EXPECT_EQ(rt.screen.col, c);
  }
  // The chart was started: the study number was set for it.
  bool chartStarted() const { return entry(6) != unset; }
};

TEST_F(PChartSelectionTest, TheScreenOfAPartWithCategories) {
  // With 30 samples the range shown is 6 to 30, the last 25. The 5 is the number of categories
  // that can be chosen, which makes 5 the highest valid basis.
  chartData(20, 5, samples(30));
  EXPECT_TRUE(selection("").scriptEnded);
  EXPECT_EQ(st.screenCode, screen::chartSelection);
  EXPECT_EQ(row(4, 4, 40), text("P-Chart         - Samples  6 to  30", 40));
  // Counting from column 4, the A falls on column 47, where the cursor waits, and the block after
  // it is the unused half of a field two wide. The 31 blanks lead up to the frame line in column
  // 80.
  EXPECT_EQ(row(6, 4), "    Analysis Based on: All Defectives (A): A■" + blanks(31) + "║");
  EXPECT_EQ(row(7, 4, 50), blanks(23) + text("Specific Category - cat. #", 27));
  EXPECT_EQ(row(8, 4, 50), blanks(23) + text("Block of Categories - B", 27));
  EXPECT_EQ(row(9, 4, 23), "    Limit Selection: 1 ");
  EXPECT_EQ(row(11, 15), text("1. Calculated Limits based on Average Sample Size", 65) + "║");
  EXPECT_EQ(row(12, 15, 53), "2. Calculated Limits based on Individual Sample Sizes");
  EXPECT_EQ(row(13, 15, 48), "3. Specified Limits based on Average Sample Size");
  EXPECT_EQ(row(14, 15, 52), "4. Specified Limits based on Individual Sample Sizes");
  // The menu's texts are gone.
  EXPECT_EQ(row(5, 4, 20), blanks(20));
  EXPECT_EQ(row(15, 4, 70), blanks(70));
  EXPECT_EQ(row(19, 2, 18), "<F5> Display Chart");
  EXPECT_EQ(row(20, 28, 22), "<Enter>     Next field");
  EXPECT_EQ(row(22, 28, 22), "<Ctrl>+<◄═> Prev field");
  EXPECT_EQ(row(17, 60, 10), "STUDY #: 1");
  EXPECT_EQ(row(2, 65, 10), "12-22-2026");
  for (auto [r, c] : {std::pair{4, 4}, {6, 30}, {11, 15}, {19, 2}}) {
    EXPECT_EQ(cell(r, c).fg, 15) << r;
    EXPECT_EQ(cell(r, c).bg, 9) << r;
  }
  expectCursor(6, 47);
  EXPECT_EQ(entry(1), "A");
  EXPECT_EQ(entry(2), "1");
  EXPECT_EQ(entry(3), "0");
}

TEST_F(PChartSelectionTest, APartWithoutCategoriesStartsOnTheLimitSelection) {
  chartData(0, 0, samples(30));
  // Ctrl+Left does not reach the basis.
  EXPECT_TRUE(selection("{CTRL+LEFT}").scriptEnded);
  EXPECT_EQ(row(7, 4, 60), blanks(23) + text("Part does not contain category data", 37));
  EXPECT_EQ(row(8, 4, 60), blanks(60));
  // The basis still shows A although it cannot be reached, so a part without categories is charted
  // on all its defectives.
  EXPECT_EQ(row(6, 47, 2), "A■");
  expectCursor(9, 25);
  EXPECT_EQ(entry(1), "A");
}

TEST_F(PChartSelectionTest, F5WithInvalidChoicesDoesNothing) {
  chartData(20, 5, samples(30));
  struct Case {
    const char* basis;
    const char* limit;
    bool started;
  };
  // With 5 categories the valid bases are A, B and 1 to 5, and the valid limits 1 to 4. DEL
  // empties the limit field, which is refused like a wrong number.
  const Case cases[] = {
      {"C", "1", false}, {"6", "1", false},     {"0", "1", false}, {"-1", "1", false}, {"A", "5", false},
      {"A", "0", false}, {"A", "{DEL}", false}, {"A", "1", true},  {"5", "2", true},   {"B{ENTER}", "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.basis) + " / " + c.limit);
    st.chartRequest.entry[6] = unset;
    // For "B{ENTER}" the first Enter opens the block entry and the second ends it with no category
    // stored, so the limit is typed into the right field in that case too.
    selection(std::string(c.basis) + "{ENTER}" + c.limit + "{F5}");
    EXPECT_EQ(chartStarted(), c.started);
    // After a refused F5 the screen stays in the limit field. A started chart has left this
    // screen, so its cursor says nothing here.
    if (!c.started) expectCursor(9, 25);
  }
}

TEST_F(PChartSelectionTest, TheSpecifiedFractionIsAskedUntilItIsFrom0ToBelow100) {
  chartData(0, 0, samples(30));
  struct Case {
    const char* keys;
    bool taken;
  };
  // Both ends of the range are tried: 0 is taken, 100 is not, and 99.9 still is. An empty field is
  // accepted, while Esc does not get out of the prompt with 100 in it. The last case is refused
  // twice before 5 is taken.
  const Case cases[] = {{"100{ENTER}", false},
                        {"-1{ENTER}", false},
                        {"100{ESC}", false},
                        {"99.9{ENTER}", true},
                        {"0{ENTER}", true},
                        {"{ENTER}", true},
                        {"100{ENTER}-1{ENTER}5{ENTER}", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    st.chartRequest.entry[6] = unset;
    // The part has no categories, so the cursor starts in the limit field and the 3 replaces the 1
    // without an Enter first.
    selection(std::string("3{F5}") + c.keys);
    EXPECT_EQ(chartStarted(), c.taken);
    if (!c.taken) {
      // The prompt is 14 characters long from column 30, which puts the five-wide field at column
      // 44. A refused number is wiped rather than left for editing.
      EXPECT_EQ(row(9, 30, 19), "Enter PB'(%): ■■■■■");  // asked again, empty
      expectCursor(9, 44);
    }
  }
  // Limit selections 1 and 2 are not asked for PB'; 4 is.
  st.chartRequest.entry[6] = unset;
  selection("2{F5}");
  EXPECT_TRUE(chartStarted());
  st.chartRequest.entry[6] = unset;
  selection("4{F5}");
  EXPECT_FALSE(chartStarted());
  EXPECT_EQ(row(9, 30, 14), "Enter PB'(%): ");
}

TEST_F(PChartSelectionTest, TheBlockEntryStoresCategoriesUntilA0) {
  chartData(80, 80, samples(3));
  struct Case {
    const char* keys;
    std::vector<int> block;
    const char* shown;  // row 6 from column 50
  };
  // An entry that reads as 0 ends the list, be it 0, blank or the letter X. Anything else outside
  // 1 to 80 is asked again; .4 belongs there, so it is not rounded to 0 first. The last case has
  // no closing 0, because the tenth category ends the entry by itself.
  const Case cases[] = {
      {"3{ENTER}7{ENTER}0{ENTER}", {3, 7}, " 3  7"},
      {"85{ENTER}3{ENTER}7{ENTER}{ENTER}", {3, 7}, " 3  7"},   // 85 asked again
      {"3{ENTER}-2{ENTER}7{ENTER}X{ENTER}", {3, 7}, " 3  7"},  // -2 asked again; X ends
      {"80{ENTER}.4{ENTER}1{ENTER}0{ESC}", {80, 1}, "80  1"},  // .4 asked again
      {"{ENTER}", {}, ""},
      {"1{ENTER}2{ENTER}3{ENTER}4{ENTER}5{ENTER}6{ENTER}7{ENTER}8{ENTER}9{ENTER}10{ENTER}",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       " 1  2  3  4  5  6  7  8  9 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_TRUE(selection(std::string("B{ENTER}") + c.keys).scriptEnded);
    EXPECT_EQ(block(), c.block);
    // Ten categories of three columns each make the 30 columns from 50 to 79, right up to the
    // frame.
    EXPECT_EQ(row(6, 47, 33), "B■ " + text(c.shown, 30));
    // The basis was left with Enter: on to the limit selection.
    expectCursor(9, 25);
    EXPECT_EQ(entry(1), "B");
  }
}

TEST_F(PChartSelectionTest, ABlockEntryOutsideTheCategoriesIsAskedAgainAtItsPosition) {
  chartData(80, 80, samples(3));
  struct Case {
    const char* keys;
    int column;
  };
  // The field stands at 50 + 3 times the number of categories already stored: 50 with none, 53
  // after one, 56 after two. A refused number does not move it on.
  for (const Case& c : {Case{"85{ENTER}", 50}, Case{"3{ENTER}85{ENTER}", 53}, Case{"3{ENTER}-2{ENTER}", 53},
                        Case{"3{ENTER}7{ENTER}81{ENTER}", 56}}) {
    SCOPED_TRACE(c.keys);
    EXPECT_TRUE(selection(std::string("B{ENTER}") + c.keys).scriptEnded);
    expectCursor(6, c.column);
    // The refused number is gone and the two-wide field is empty again.
    EXPECT_EQ(row(6, c.column, 2), "■■");
  }
}

TEST_F(PChartSelectionTest, AShortListOfCategoriesLimitsTheBlock) {
  // With 5 categories, 6 is refused and the fifth accepted one ends the entry, although no 0
  // follows and the limit of ten is not reached.
  chartData(20, 5, samples(3));
  EXPECT_TRUE(selection("B{ENTER}6{ENTER}1{ENTER}2{ENTER}3{ENTER}4{ENTER}5{ENTER}").scriptEnded);
  EXPECT_EQ(block(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(row(6, 50, 30), text(" 1  2  3  4  5", 30));
  expectCursor(9, 25);
}

TEST_F(PChartSelectionTest, TheBasisNamesTheAnalysis) {
  chartData(20, 5, samples(4));
  struct Case {
    const char* keys;
    const char* title;  // entry 8; a block starts with "(BLOCK)"
  };
  // F5 works from the basis field as well, so "3{F5}" starts the chart without a visit to the
  // limit selection, which keeps its 1.
  for (const Case& c : {Case{"3{F5}", "CAT 3"}, Case{"B{ENTER}3{ENTER}1{ENTER}{ENTER}{F5}", "(BLOCK)"}}) {
    SCOPED_TRACE(c.keys);
    st.chartRequest.entry[8] = unset;
    selection(c.keys);
    EXPECT_EQ(entry(6), " 1");
    EXPECT_EQ(entry(7), " 4");
    // Compared by its beginning, so that whatever follows "(BLOCK)" in the title does not matter
    // here.
    EXPECT_EQ(entry(8).substr(0, std::string(c.title).size()), c.title);
  }
}

TEST_F(PChartSelectionTest, FewerThanTwoCountingSamplesBringTheScreenBackWithoutAChart) {
  struct Case {
    std::set<int> deleted;
    bool chart;
  };
  // Of three samples these leave 0, 1 and 2 that count; two are enough for a chart.
  for (const Case& c : {Case{{1, 2, 3}, false}, Case{{1, 3}, false}, Case{{2}, true}}) {
    SCOPED_TRACE(c.deleted.size());
    chartData(0, 0, samples(3, c.deleted));
    // Entry 7 is the marker here instead of entry 6, since it is written just when enough samples
    // count, whereas entry 6 is set in all three cases.
    st.chartRequest.entry[7] = unset;
    EXPECT_TRUE(selection("{F5}").scriptEnded);
    EXPECT_EQ(entry(6), " 1");
    EXPECT_EQ(entry(7), c.chart ? " 2" : unset);
    // With a chart on display the text screen checks below do not apply.
    if (c.chart) continue;
    EXPECT_EQ(rt.graphics.mode, 0);
    EXPECT_EQ(st.graphicsActive, 0);
    // Drawn again, without a message and without "PLEASE WAIT".
    EXPECT_EQ(row(4, 4, 40), text("P-Chart         - Samples  1 to  3", 40));
    EXPECT_EQ(row(6, 50, 30), blanks(30));
    EXPECT_EQ(row(7, 62, 18), blanks(18));
    EXPECT_EQ(row(20, 56, 24), blanks(24));
    EXPECT_EQ(row(19, 2, 18), "<F5> Display Chart");
    EXPECT_EQ(row(17, 2, 8), "PART #: ");
    EXPECT_EQ(row(2, 65, 10), "12-22-2026");
    expectCursor(9, 25);
  }
}

// Needs the chart routine: it takes the Esc that leaves the chart.
TEST_F(PChartSelectionTest, TheChartGetsTheSamplesOfTheRangeByTheBasis) {
  // The defectives are 3 throughout while category 3 has 1, 4, 2 and 0, so counts taken from the
  // wrong column show up. The second sample is marked deleted, and its size 20 and amount 4 must
  // not reach the series.
  chartData(20, 5,
            {{"10", "3", {"0", "0", "1"}},
             {"20", "3", {"0", "0", "4"}, "Y"},
             {"30", "3", {"0", "0", "2"}},
             {"40", "3", {"0", "0", "0"}}});
  SampleSeries seen;
  ChartRequest request;
  int graphics = -1;
  // The copies are taken while the chart is still up, at the moment it receives Esc. Once it has
  // been left the choices are reset, and entry 3 would read 0 instead of 99.9.
  whenKeyTaken(rt::keys::esc, [&] {
    seen = st.series;
    request = st.chartRequest;
    graphics = st.graphicsActive;
  });
  // In order: basis 3, limit selection 3, F5, the specified fraction, and Esc to leave the chart.
  EXPECT_TRUE(selection("3{ENTER}3{F5}99.9{ENTER}{ESC}").scriptEnded);
  EXPECT_EQ(graphics, 1);
  EXPECT_EQ(request.entry[3], "99.9");
  EXPECT_EQ(request.entry[6], " 1");
  EXPECT_EQ(request.entry[7], " 3");
  EXPECT_EQ(request.entry[8], "CAT 3");
  // Three of the four samples count and are numbered 1 to 3 without a gap, so sample 3 of the
  // study is number 2 here. A different count stops the test before the elements are read.
  ASSERT_EQ(seen.n, 3);
  EXPECT_EQ(seen.size[1], 10.0f);
  EXPECT_EQ(seen.size[2], 30.0f);
  EXPECT_EQ(seen.size[3], 40.0f);
  EXPECT_EQ(seen.count[1], 1.0f);
  EXPECT_EQ(seen.count[2], 2.0f);
  EXPECT_EQ(seen.count[3], 0.0f);
  // Back on the text screen, the choices reset.
  EXPECT_EQ(rt.graphics.mode, 0);
  EXPECT_EQ(st.graphicsActive, 0);
  EXPECT_EQ(entry(1), "A");
  EXPECT_EQ(entry(2), "1");
  EXPECT_EQ(entry(3), "0");
  EXPECT_EQ(row(4, 4, 40), text("P-Chart         - Samples  1 to  4", 40));
  EXPECT_EQ(row(19, 2, 18), "<F5> Display Chart");
  EXPECT_EQ(row(2, 65, 10), "12-22-2026");
  expectCursor(6, 47);
}

// Needs the chart routine: its status.
TEST_F(PChartSelectionTest, AChartThatCannotBeDrawnLeavesItsMessageUntilTheNextKey) {
  struct Case {
    int reserved;
    std::vector<TestSample> data;
    const char* reason;
  };
  // Two reasons, each with and without categories: no defectives at all gives PB = 0, and a sample
  // with more defectives than its size (12 of 10) or with size 0 is bad and named by its number.
  const Case cases[] = {
      {20, {{"10", "0"}, {"20", "0"}}, "PB = 0."},
      {20, {{"10", "12"}, {"20", "1"}}, "BAD SAMPLE DATA. #1"},
      {0, {{"10", "0"}, {"20", "0"}}, "PB = 0."},
      {0, {{"20", "1"}, {"0", "0"}}, "BAD SAMPLE DATA. #2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reserved) + " " + c.reason);
    chartData(c.reserved, c.reserved > 0 ? 5 : 0, c.data);
    const std::string reason = c.reason;
    const std::string row7 = c.reserved > 0 ? "Specific Category - cat. #" : "Part does not contain category data";
    // During the first edit after the chart.
    EXPECT_TRUE(selection("{F5}").scriptEnded);
    EXPECT_EQ(rt.graphics.mode, 0);
    // The screen starts afresh after the attempt: on the basis if the part has categories,
    // otherwise on the limit selection.
    expectCursor(c.reserved > 0 ? 6 : 9, c.reserved > 0 ? 47 : 25);
    EXPECT_EQ(row(6, 55, 25), text("UNABLE TO PLOT.", 25));
    EXPECT_EQ(row(7, 55, 25), text(reason, 25));
    EXPECT_EQ(cell(6, 55).fg, 15);
    EXPECT_EQ(cell(6, 55).bg, 9);
    EXPECT_EQ(row(4, 4, 40), text("P-Chart         - Samples  1 to  2", 40));
    EXPECT_EQ(entry(1), "A");
    // The key that ends that edit takes it away.
    EXPECT_TRUE(selection("{F5}{ENTER}").scriptEnded);
    EXPECT_EQ(row(6, 50, 30), blanks(30));
    // The label has to be written again, not just the message blanked: "Part does not contain
    // category data" runs from column 27 to 61, and the reason covers it from column 55 on.
    EXPECT_EQ(row(7, 27, 53), text(row7, 53));
  }
}

// Needs the chart routine: it finds the bad sample.
TEST_F(PChartSelectionTest, BadSampleDataNamesTheFirstBadSampleByItsNumber) {
  struct Case {
    const char* what;
    int reserved;
    int count;                                            // samples of size 10 with 2 defective, amounts 1, 0, 2
    std::function<void(std::vector<TestSample>&)> spoil;  // on the vector, sample k at k - 1
    std::string keys;
    std::string reason;
  };
  // The number named is the sample's place in the study, not in the series. In the first case
  // sample 17 is only the 10th that counts, as the range starts at 6 and samples 10 and 12 are
  // deleted; sample 25 is bad too but comes later. In the block case neither amount exceeds the
  // size 10 alone, but 1 + 10 = 11 does.
  const Case cases[] = {
      {"defectives; two bad ones, deleted ones before them, the range from 6", 20, 30,
       [](std::vector<TestSample>& s) {
         s[9].mark = s[11].mark = "Y";
         s[16].defective = "11";
         s[24].size = "0";
       },
       "{F5}", "BAD SAMPLE DATA. #17"},
      {"a category's amount", 20, 30, [](std::vector<TestSample>& s) { s[19].amounts[1] = "15"; }, "2{F5}",
       "BAD SAMPLE DATA. #20"},
      {"a block's sum", 20, 30, [](std::vector<TestSample>& s) { s[7].amounts[2] = "10"; },
       "B{ENTER}1{ENTER}3{ENTER}{ENTER}{F5}", "BAD SAMPLE DATA. #8"},
      {"a three-digit number", 0, 1000, [](std::vector<TestSample>& s) { s[998].size = "-5"; }, "{F5}",
       "BAD SAMPLE DATA. #999"},
      {"the last of 1000", 0, 1000, [](std::vector<TestSample>& s) { s[999].defective = "-1"; }, "{F5}",
       "BAD SAMPLE DATA. #1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TestSample> study = samples(c.count);
    c.spoil(study);
    // With 1000 samples the bad ones are put at the very end, 999 and 1000, so that they fall
    // within the range shown.
    chartData(c.reserved, c.reserved > 0 ? 5 : 0, study);
    EXPECT_TRUE(selection(c.keys).scriptEnded);
    EXPECT_EQ(rt.graphics.mode, 0);
    EXPECT_EQ(row(6, 55, 25), text("UNABLE TO PLOT.", 25));
    // Within the frame, whose line stays in column 80.
    EXPECT_EQ(row(7, 55, 25), text(c.reason, 25));
    // The longest reason, with #1000, has 22 characters and ends in column 76, so the frame line
    // must survive it.
    EXPECT_EQ(row(7, 80, 1), "║");
    // The key that ends the next edit takes it away.
    EXPECT_TRUE(selection(c.keys + "{ENTER}").scriptEnded);
    EXPECT_EQ(row(6, 50, 30), blanks(30));
    EXPECT_EQ(row(7, 27, 53),
              text(c.reserved > 0 ? "Specific Category - cat. #" : "Part does not contain category data", 53));
  }
}

}  // namespace
}  // namespace defchart::testing
