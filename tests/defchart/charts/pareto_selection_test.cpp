// The Pareto selection screen: its texts, the title in the report types,
// F6 for all samples, F5's check, the data handed to the analysis and the
// message of an analysis that cannot be drawn.
#include "defchart/charts/pareto_selection.h"

#include <gtest/gtest.h>

#include "defchart/charts/chart_menu.h"
#include "defchart/shell/frame.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// Records 1 to n: size 10 + k, amounts 1 and k of categories 1 and 2, those
// in `deleted` marked "Y".
std::vector<TestSample> samples(int n, const std::set<int>& deleted = {}) {
  // The size and the second amount differ from record to record, so a group's sums show which
  // records went into it. Record 3, for instance, has size 13 and amounts 1 and 3.
  std::vector<TestSample> s;
  for (int k = 1; k <= n; ++k)
    s.push_back({std::to_string(10 + k), "1", {"1", std::to_string(k)}, deleted.count(k) ? "Y" : "N"});
  return s;
}

// Stands in entries 6 to 8 before the keys are sent. A test that still finds it there knows that
// F5 never got as far as filling the request.
constexpr const char* unset = "UNSET";

class ParetoSelectionTest : public ChartsTest {
 protected:
  void SetUp() override {
    ChartsTest::SetUp();
    display("C");
    for (int e : {6, 7, 8}) st.chartRequest.entry[static_cast<std::size_t>(e)] = unset;
  }
  // The reports menu, F2 and the keys.
  rt::RunOutcome pareto(const std::string& script) {
    // Each script starts at the reports menu, and F2 opens the Pareto screen from there. A script
    // that leaves with {ESC} is therefore back at the menu and needs another {F2}. The state in st
    // carries over from one call to the next within a test.
    return run("{F2}" + script, [&] { runChartMenu(st); });
  }
  std::string entry(int n) const { return st.chartRequest.entry[static_cast<std::size_t>(n)]; }
  void expectCursor(int r, int c) {
    EXPECT_EQ(rt.screen.row, r);
    EXPECT_EQ(rt.screen.col, c);
  }
  // What the analysis was handed, taken when it waits for its first key.
  struct Handed {
    SampleSeries series;
    CategoryAmountTable amounts;
    ChartRequest request;
    std::array<std::string, 81> names{};
    // Neither 0 nor 1, so a hook that never ran cannot pass for a real graphics state.
    int graphics = -1;
  };
  // The hook has to be set before the keys are run. It holds h by reference, so h must outlive the
  // run.
  void catchHanded(Handed& h) {
    // The copies are taken at this Esc because the selection screen empties the tables and
    // restores its defaults once the analysis returns. Reading st after the run would find only
    // zeros there.
    whenKeyTaken(rt::keys::esc, [&] {
      h.series = st.series;
      h.amounts = st.amountTable;
      h.request = st.chartRequest;
      h.names = st.analysisNames;
      h.graphics = st.graphicsActive;
    });
  }
};

TEST_F(ParetoSelectionTest, TheScreenStartsWithItsDefaultsAndEmptyTables) {
  chartData(20, 5, samples(30));
  // Leftovers of an earlier chart, set in both tables and in widely separated cells, so that
  // clearing only part of them would be noticed.
  st.series.n = 3;
  st.series.size[2] = 7;
  st.amountTable.at(1, 1) = 5;
  st.amountTable.at(101, 81) = 2;
  EXPECT_TRUE(pareto("").scriptEnded);
  EXPECT_EQ(st.screenCode, screen::chartSelection);
  EXPECT_EQ(st.series.n, 0);
  EXPECT_EQ(st.series.size[2], 0.0f);
  EXPECT_EQ(st.amountTable.at(1, 1), 0.0f);
  EXPECT_EQ(st.amountTable.at(101, 81), 0.0f);
  EXPECT_EQ(entry(1), "DEFECT");
  EXPECT_EQ(entry(2), "1");
  // The range is the last 25 records: 30 - 25 + 1 = 6. The numbers bring their own leading blank,
  // which gives the two spaces before each.
  EXPECT_EQ(row(4, 4, 40), text("Pareto Analysis - Samples  6 to  30", 40));
  EXPECT_EQ(row(6, 4, 36), "    Category Title: DEFECT■■■■■■■■■ ");
  EXPECT_EQ(row(8, 4, 19), "    Report Type: 1 ");
  // Types 1 and 3 are built from the category title with an S added, while types 2 and 4 have
  // fixed texts. A new title must change only the first two.
  EXPECT_EQ(row(10, 15, 40), text("1. % of Total DEFECTS", 40));
  EXPECT_EQ(row(11, 15, 40), text("2. % of Total Sampled", 40));
  EXPECT_EQ(row(12, 15, 40), text("3. PPM of Total DEFECTS", 40));
  EXPECT_EQ(row(13, 15, 40), text("4. PPM of Total Sampled", 40));
  // The menu's texts are gone.
  EXPECT_EQ(row(5, 4, 20), blanks(20));
  EXPECT_EQ(row(15, 4, 45), blanks(45));
  EXPECT_EQ(row(19, 2, 18), "<F5> Display Chart");
  EXPECT_EQ(row(21, 2, 16), "<F6> All Samples");
  EXPECT_EQ(row(20, 28, 22), "<Enter>     Next field");
  EXPECT_EQ(row(21, 28, 22), "<Ctrl>+<═►> Next field");
  EXPECT_EQ(row(17, 60, 10), "STUDY #: 1");
  for (auto [r, c] : {std::pair{4, 4}, {6, 24}, {10, 15}, {21, 2}}) {
    EXPECT_EQ(cell(r, c).fg, 15) << r;
    EXPECT_EQ(cell(r, c).bg, 9) << r;
  }
  expectCursor(6, 24);
}

TEST_F(ParetoSelectionTest, TheTitleShowsInTheReportTypesWhenTheTypeIsEdited) {
  chartData(20, 5, samples(30));
  // While the title is edited the report types keep the old one.
  EXPECT_TRUE(pareto("FLAW{DEL}{DEL}").scriptEnded);
  // Typing overwrites: FLAW replaces the first four letters of DEFECT, and the two {DEL} remove
  // the remaining CT. The field is 15 cells wide, so 11 fill characters follow.
  EXPECT_EQ(row(6, 24, 15), "FLAW■■■■■■■■■■■");
  EXPECT_EQ(row(10, 15, 40), text("1. % of Total DEFECTS", 40));
  EXPECT_TRUE(pareto("FLAW{DEL}{DEL}{ENTER}").scriptEnded);
  EXPECT_EQ(entry(1), "FLAW");
  // Enter moves on to the report type field, and with that move the two lines are rewritten with
  // the new title.
  EXPECT_EQ(row(10, 15, 40), text("1. % of Total FLAWS", 40));
  EXPECT_EQ(row(12, 15, 40), text("3. PPM of Total FLAWS", 40));
  EXPECT_EQ(row(11, 15, 40), text("2. % of Total Sampled", 40));
  expectCursor(8, 21);
  // A longer title, then back to a shorter one.
  EXPECT_TRUE(
      pareto("{END}ABCDEFGHI{ENTER}{CTRL+LEFT}{HOME}XY{END}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{BS}{ENTER}")
          .scriptEnded);
  // Each call starts from DEFECT again. Nine more letters fill the field to 15, XY overwrites the
  // first two, and the 13 backspaces leave just those two.
  EXPECT_EQ(entry(1), "XY");
  // The expected text is padded with blanks, so any remains of the longer title shown before would
  // fail the comparison.
  EXPECT_EQ(row(10, 15, 50), text("1. % of Total XYS", 50));
  EXPECT_EQ(row(12, 15, 50), text("3. PPM of Total XYS", 50));
}

TEST_F(ParetoSelectionTest, F6ChoosesAllSamplesUpTo400) {
  struct Case {
    int samples;
    const char* count;
  };
  // One count above the limit, one below it and one exactly on it. The expected strings keep the
  // leading blank of a printed number.
  for (const Case& c : {Case{500, " 400"}, Case{30, " 30"}, Case{400, " 400"}}) {
    SCOPED_TRACE(c.samples);
    chartData(20, 5, samples(c.samples));
    EXPECT_TRUE(pareto("{F6}").scriptEnded);
    EXPECT_EQ(entry(10), c.count);
    EXPECT_EQ(row(4, 4, 50), text(std::string("Pareto Analysis - Samples  1 to ") + c.count, 50));
    // F6 does not leave the field.
    expectCursor(6, 24);
  }
}

TEST_F(ParetoSelectionTest, TheAllSamplesChoiceOutlivesEscUntilAnAnalysisRuns) {
  chartData(20, 5, samples(30));
  EXPECT_TRUE(pareto("{F6}{ESC}{F2}").scriptEnded);
  // After the return the title names the range again although entry 10 still holds the choice, so
  // the title alone does not tell what F5 will analyse.
  EXPECT_EQ(row(4, 4, 40), text("Pareto Analysis - Samples  6 to  30", 40));
  EXPECT_EQ(entry(10), " 30");

  // The next F5 analyses all 30 records in 8 groups; entry 8 is counted
  // from the range's first record: 6 + 8 - 1.
  EXPECT_TRUE(pareto("{F6}{ESC}{F2}{F5}{ESC}").scriptEnded);
  // Groups hold four records: 30 records make seven full groups and one of two.
  EXPECT_EQ(entry(7), " 8");
  EXPECT_EQ(entry(8), " 13");
  // Running the analysis uses up the choice, so the next F5 works on the range.
  EXPECT_EQ(entry(10), "");
  // Then the range again: records 6 to 30.
  EXPECT_TRUE(pareto("{F5}{ESC}").scriptEnded);
  // On the range each sample stands for itself: records 6 to 30 are 25 samples, and 6 + 25 - 1 =
  // 30.
  EXPECT_EQ(entry(7), " 25");
  EXPECT_EQ(entry(8), " 30");
}

TEST_F(ParetoSelectionTest, F5WithAnInvalidReportTypeDoesNothing) {
  chartData(20, 5, samples(30));
  // The values just outside 1 to 4, an empty field and a lone minus sign. The last script goes
  // back to the title before F5, so the report type is checked whichever field the cursor is in.
  for (const char* keys : {"{ENTER}5{F5}", "{ENTER}0{F5}", "{ENTER}{DEL}{F5}", "{ENTER}-{CTRL+LEFT}{F5}"}) {
    SCOPED_TRACE(keys);
    EXPECT_TRUE(pareto(keys).scriptEnded);
    EXPECT_EQ(entry(6), unset);
    EXPECT_EQ(row(20, 60, 11), blanks(11));
  }
  for (const char* keys : {"{F5}", "{ENTER}4{F5}"}) {
    SCOPED_TRACE(keys);
    pareto(keys);
    EXPECT_EQ(entry(6), " 1");
    // Reset for the next pass, which could otherwise succeed on the value left by this one.
    st.chartRequest.entry[6] = unset;
  }
}

// Needs the analysis routine: it takes the Esc that leaves the analysis.
TEST_F(ParetoSelectionTest, AllSamplesAreHandedOnInGroupsOfFour) {
  struct Case {
    std::set<int> deleted;
    float firstGroupSize, lastGroupSize;  // sizes 10 + k of the group's samples
    float firstGroupAmount2, lastGroupAmount2;
    // Category 1 has the amount 1 in every record, so this sum is the number of records in the
    // last group.
    float lastGroupAmount1;
  };
  // Both cases come to 26 groups, 25 full ones and a rest: 103 records leave 3 over, 102 leave 2.
  // The checks on the group count can therefore be shared.
  const Case cases[] = {
      // Groups 1-4, ..., 97-100, 101-103.
      {{}, 11 + 12 + 13 + 14, 111 + 112 + 113, 1 + 2 + 3 + 4, 101 + 102 + 103, 3},
      // Without record 2: 1 3 4 5, ..., 98-101, 102-103.
      {{2}, 11 + 13 + 14 + 15, 112 + 113, 1 + 3 + 4 + 5, 102 + 103, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted.size());
    chartData(20, 5, samples(103, c.deleted));
    Handed h;
    catchHanded(h);
    EXPECT_TRUE(pareto("{F6}{F5}{ESC}").scriptEnded);
    EXPECT_EQ(h.graphics, 1);
    EXPECT_EQ(h.request.entry[3], "5");
    EXPECT_EQ(h.request.entry[6], " 1");
    EXPECT_EQ(h.request.entry[7], " 26");
    EXPECT_EQ(h.request.entry[8], " 104");  // 79 + 26 - 1
    // The deleted record is included in this count: it is 103 in both cases, although the second
    // hands on only 102 records.
    EXPECT_EQ(h.request.entry[10], " 103");
    ASSERT_EQ(h.series.n, 26);
    EXPECT_EQ(h.series.size[1], c.firstGroupSize);
    EXPECT_EQ(h.series.size[26], c.lastGroupSize);
    EXPECT_EQ(h.amounts.at(1, 1), 4.0f);
    EXPECT_EQ(h.amounts.at(26, 1), c.lastGroupAmount1);
    EXPECT_EQ(h.amounts.at(1, 2), c.firstGroupAmount2);
    EXPECT_EQ(h.amounts.at(26, 2), c.lastGroupAmount2);
    // The cells past the last group, and those of a category without amounts in the data, must be
    // zero.
    EXPECT_EQ(h.amounts.at(27, 2), 0.0f);
    EXPECT_EQ(h.amounts.at(1, 3), 0.0f);
    // Names are handed on padded to 15 characters, and the element after the last of the five
    // categories stays empty.
    EXPECT_EQ(h.names[1], text("CAT 1", 15));
    EXPECT_EQ(h.names[5], text("CAT 5", 15));
    EXPECT_EQ(h.names[6], "");
    // Back on the text screen with the defaults.
    EXPECT_EQ(rt.graphics.mode, 0);
    EXPECT_EQ(st.graphicsActive, 0);
    EXPECT_EQ(entry(10), "");
    EXPECT_EQ(entry(1), "DEFECT");
    EXPECT_EQ(st.series.n, 0);
    EXPECT_EQ(st.amountTable.at(1, 2), 0.0f);
    EXPECT_EQ(row(4, 4, 40), text("Pareto Analysis - Samples  79 to  103", 40));
    EXPECT_EQ(row(2, 65, 10), "12-22-2026");
    expectCursor(6, 24);
  }
}

// Needs the analysis routine: it takes the Esc that leaves the analysis.
TEST_F(ParetoSelectionTest, TheRangeIsHandedOnSampleBySample) {
  chartData(20, 5, samples(10, {4}));
  Handed h;
  catchHanded(h);
  EXPECT_TRUE(pareto("FLAW{DEL}{DEL}{ENTER}3{F5}{ESC}").scriptEnded);
  EXPECT_EQ(h.request.entry[1], "FLAW");
  EXPECT_EQ(h.request.entry[2], "3");
  // Ten records less the deleted one.
  EXPECT_EQ(h.request.entry[7], " 9");
  EXPECT_EQ(h.request.entry[8], " 9");  // 1 + 9 - 1
  EXPECT_EQ(h.request.entry[10], "");
  ASSERT_EQ(h.series.n, 9);
  // Deleted records leave no gap: position 3 is record 3 with size 13, and position 4 is already
  // record 5 with size 15.
  EXPECT_EQ(h.series.size[3], 13.0f);
  EXPECT_EQ(h.series.size[4], 15.0f);
  EXPECT_EQ(h.amounts.at(4, 2), 5.0f);
  EXPECT_EQ(h.amounts.at(9, 2), 10.0f);
  EXPECT_EQ(h.amounts.at(9, 1), 1.0f);
}

// Needs the analysis routine: its status.
TEST_F(ParetoSelectionTest, AnAnalysisThatCannotBeDrawnLeavesItsMessageOnTheScreen) {
  struct Case {
    std::vector<TestSample> data;
    const char* type;
    const char* reason;
  };
  // The first two cases have sizes but no amounts. The third has amounts, but its sizes add up to
  // zero, which leaves type 2 nothing to divide by.
  const Case cases[] = {
      {{{"10", "1"}, {"20", "0"}}, "1", "ALL CATEGORIES EMPTY."},
      {{{"10", "1"}, {"20", "0"}}, "4", "ALL CATEGORIES EMPTY."},
      {{{"0", "1", {"1"}}, {"0", "0", {"0", "2"}}}, "2", "NO ITEMS SAMPLED."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    chartData(20, 5, c.data);
    const std::string reason = c.reason;
    // There is no {ESC} in the script: an analysis that cannot be drawn returns without waiting
    // for a key.
    EXPECT_TRUE(pareto(std::string("{ENTER}") + c.type + "{F5}").scriptEnded);
    EXPECT_EQ(rt.graphics.mode, 0);
    // The request was already filled when the analysis gave up: two samples.
    EXPECT_EQ(entry(7), " 2");
    EXPECT_EQ(row(6, 55, 25), text("UNABLE TO PLOT.", 25));
    EXPECT_EQ(row(7, 55, 25), text(reason, 25));
    EXPECT_EQ(cell(7, 55).fg, 15);
    EXPECT_EQ(cell(7, 55).bg, 9);
    // The default type is back, whichever type was typed before F5.
    EXPECT_EQ(entry(2), "1");
    expectCursor(6, 24);
    // It stays while the fields are edited.
    EXPECT_TRUE(pareto(std::string("{ENTER}") + c.type + "{F5}X{ENTER}2{CTRL+LEFT}{ENTER}").scriptEnded);
    EXPECT_EQ(row(6, 55, 25), text("UNABLE TO PLOT.", 25));
    EXPECT_EQ(row(7, 55, 25), text(reason, 25));
    // The title had returned to DEFECT, so the X typed over its first letter gives XEFECT.
    EXPECT_EQ(row(10, 15, 40), text("1. % of Total XEFECTS", 40));
  }
}

}  // namespace
}  // namespace defchart::testing
