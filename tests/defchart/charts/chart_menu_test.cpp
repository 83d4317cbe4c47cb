// The reports menu: what it needs before it opens, its texts and keys, the
// default range and the sample range screen.
#include "defchart/charts/chart_menu.h"

#include <gtest/gtest.h>

#include "defchart/shell/frame.h"
#include "defchart/shell/option_menu.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// n samples of size 10 with 1 defective and amounts 1 and 0, those in
// `deleted` marked "Y".
std::vector<TestSample> samples(int n, const std::set<int>& deleted = {}) {
  std::vector<TestSample> s;
  // Samples are numbered from 1, as are the numbers in `deleted`.
  for (int k = 1; k <= n; ++k) s.push_back({"10", "1", {"1", "0"}, deleted.count(k) ? "Y" : "N"});
  return s;
}

// A field as the editor shows it: the text and fill characters.
std::string filled(const std::string& text, std::size_t width) {
  std::string s = text;
  // Counts from the length of the text and not of s, because a fill character takes several bytes
  // in UTF-8: "10" at width 4 gets two of them.
  for (std::size_t i = text.size(); i < width; ++i) s += "■";
  return s;
}

// Clears a range field (at most 4 characters) and types the text.
std::string retype(const std::string& text) { return "{DEL}{DEL}{DEL}{DEL}" + text; }

// Runs the reports menu on a script of keys. In the outcome, scriptEnded is true when the keys ran
// out while a screen still waited for one, and false when the menu returned by itself; the tests
// use this to tell where the script stopped.
class ChartMenuTest : public ChartsTest {
 protected:
  rt::RunOutcome menu(std::string_view script) {
    return run(script, [&] { runChartMenu(st); });
  }
  // The tests read entries 4 and 5, the From and To of the sample range, and 9, the data table
  // choice.
  std::string entry(int n) const { return st.chartRequest.entry[static_cast<std::size_t>(n)]; }
  void expectColours(int r, int c, int fg, int bg) {
    EXPECT_EQ(cell(r, c).fg, fg) << r << "," << c;
    EXPECT_EQ(cell(r, c).bg, bg) << r << "," << c;
  }
};

// Each case starts from a part that could be charted and spoils one thing. The single key x must
// be used up by the notice, after which the menu returns without having opened.
TEST_F(ChartMenuTest, NothingToChartShowsItsNoticeAndReturnsAfterAKey) {
  const std::string noPart = "No Part in Memory. Any Key to Continue";
  const std::string noStudy = "No Study in Memory for Current Part. Any Key to Continue";
  const std::string noSamples = "Part does not have any Samples. Any Key to Continue";
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string notice;
  };
  const Case cases[] = {
      {"no part", [&] { st.partInMemory = 0; }, noPart},
      {"part from an empty entry", [&] { st.partFromEmptyEntry = 1; }, noPart},
      {"no study", [&] { st.studyInMemory = 0; }, noStudy},
      {"study deleted from the directory",
       [&] {
         // The directory still has the study's record, but marked "D", and its files are gone, so
         // a menu that opened them regardless would show up as new files below.
         partOnDisk(20, 5, {studyEntryRecord("D", "")});
         std::filesystem::remove(data / "PAP-1.1");
         std::filesystem::remove(data / "PAC-1.1");
       },
       noStudy},
      {"study without a directory entry", [&] { current(2); }, noStudy},
      {"study without samples", [&] { chartData(20, 5, {}); }, noSamples},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chartData(20, 5, samples(3));
    c.setUp();
    // The cases share one runtime; without clearing, the notice of the case before could satisfy
    // the checks.
    rt.screen = {};
    // Taken after setUp, so that the files a case removes itself do not count as a change.
    const auto before = dataFiles();
    const std::string partBefore = dataFile("PAP-1");
    EXPECT_FALSE(menu("x").scriptEnded);
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(row(17, 14, static_cast<int>(c.notice.size())), c.notice);
    EXPECT_EQ(row(5, 4, 12), blanks(12));  // the menu was not shown
    // Neither a deleted study's file nor one of a study never saved is made.
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(dataFile("PAP-1"), partBefore);
  }
}

TEST_F(ChartMenuTest, TheOptionMenuReachesTheReportsOfTheRetrievedPart) {
  chartData(20, 5, samples(30));
  // The menu starts with an empty part: nothing to chart; after F4 the
  // part's latest study is charted; Esc goes back to the option menu.
  EXPECT_TRUE(run("{F8}x{F4}1{ENTER}{F8}{ESC}{F8}", [&] { runOptionMenu(st); }).scriptEnded);
  EXPECT_EQ(st.screenCode, screen::reports);
  EXPECT_EQ(row(5, 4, 20), "<F1> P-Chart        ");
  EXPECT_EQ(entry(5), " 30");
  // Starting the option menu again empties the part in memory, so F8 meets the notice, and the
  // script ends while that waits for its key.
  EXPECT_TRUE(run("{F8}", [&] { runOptionMenu(st); }).scriptEnded);
  EXPECT_EQ(row(17, 14, 38), "No Part in Memory. Any Key to Continue");
}

TEST_F(ChartMenuTest, AnInvalidPartIsShownUntilF10) {
  chartData(20, 5, samples(3));
  st.categoryNames[0] = "25";  // more in use than reserved
  // x and Esc are passed over while the message stands; F10 ends it, and the menu returns
  // unopened.
  EXPECT_FALSE(menu("x{ESC}{F10}").scriptEnded);
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(row(18, 3, 43), "Invalid Data in Part Detail/Category Names.");
  EXPECT_EQ(row(19, 3, 37), "Correct Before File Save or Reports. ");
  EXPECT_EQ(row(20, 3, 17), "<F10> to Continue");
  EXPECT_EQ(row(5, 4, 12), blanks(12));
}

TEST_F(ChartMenuTest, TheMenuTextsAndColours) {
  chartData(20, 5, samples(30));
  st.page = 1;
  EXPECT_TRUE(menu("").scriptEnded);
  EXPECT_EQ(st.screenCode, screen::reports);
  EXPECT_EQ(row(2, 9, 18), "REPORTS           ");
  EXPECT_EQ(row(2, 65, 10), "12-22-2026");
  expectColours(2, 65, 15, 0);
  EXPECT_EQ(row(5, 4, 20), "<F1> P-Chart        ");
  EXPECT_EQ(row(8, 4, 20), "<F2> Pareto Analysis");
  EXPECT_EQ(row(9, 4, 76), blanks(76));  // the part has categories
  EXPECT_EQ(row(11, 4, 17), "<F3> Sample Range");
  // The text takes 44 columns and the blanks 32, filling columns 4 to 79; the frame's edge follows
  // in column 80.
  EXPECT_EQ(row(15, 4), "<F4> Charts WITH/WITHOUT Data Table: WITHOUT" + blanks(32) + "║");
  for (int c : {4, 23}) expectColours(5, c, 15, 9);
  // Column 45 lies within WITHOUT, which starts at column 41, so the choice has the same colours
  // as the menu entries.
  expectColours(15, 45, 15, 9);
  EXPECT_EQ(row(17, 2, 8), "PART #: ");
  EXPECT_EQ(row(17, 30, 28), "DESCRIPTION: GREEN WIDGET   ");
  EXPECT_EQ(row(17, 60, 10), "STUDY #: 1");
  expectColours(17, 2, 10, 0);
  // The edit-key legend of the frame is blanked; the Esc legend stays.
  for (int r = 20; r <= 23; ++r) EXPECT_EQ(row(r, 28, 25), blanks(25)) << r;
  EXPECT_EQ(row(23, 2, 12), "<Esc>  Exit ");
  EXPECT_EQ(row(16, 1, 3), "╠══");
  EXPECT_EQ(row(19, 2, 18), blanks(18));
}

TEST_F(ChartMenuTest, F4SwitchesTheDataTableAndEachEntryStartsWithout) {
  chartData(20, 5, samples(30));
  struct Case {
    const char* keys;
    const char* choice;
  };
  for (const Case& c :
       {Case{"", "WITHOUT"}, Case{"{F4}", "WITH"}, Case{"{F4}{F4}", "WITHOUT"}, Case{"{F4}{F4}{F4}", "WITH"}}) {
    SCOPED_TRACE(c.keys);
    EXPECT_TRUE(menu(c.keys).scriptEnded);
    EXPECT_EQ(entry(9), c.choice);
    // Padded to 8 so that WITH is also checked to wipe the last letters of a WITHOUT shown before
    // it.
    EXPECT_EQ(row(15, 4, 45), "<F4> Charts WITH/WITHOUT Data Table: " + text(c.choice, 8));
  }
  // The choice outlives the menu in the request; it is the next entry to the menu that sets it
  // back to WITHOUT.
  EXPECT_FALSE(menu("{F4}{ESC}").scriptEnded);
  EXPECT_EQ(entry(9), "WITH");
  EXPECT_TRUE(menu("").scriptEnded);
  EXPECT_EQ(entry(9), "WITHOUT");
}

TEST_F(ChartMenuTest, F2OpensTheParetoScreenOnlyForAPartWithCategories) {
  // No categories reserved, hence no amounts file either.
  chartData(0, 0, samples(30));
  EXPECT_TRUE(menu("{F2}").scriptEnded);
  const std::string notice = "* Not Available, Part does not contain category data";
  // The notice and its blanks fill the 60 columns from 20 to 79, up to the frame's edge.
  EXPECT_EQ(row(9, 20), notice + blanks(60 - notice.size()) + "║");
  EXPECT_EQ(st.screenCode, screen::reports);
  // F2 did nothing: F4 and Esc still reach the menu.
  EXPECT_FALSE(menu("{F2}{F4}{ESC}").scriptEnded);
  EXPECT_EQ(entry(9), "WITH");

  chartData(20, 5, samples(30));
  EXPECT_TRUE(menu("{F2}").scriptEnded);
  EXPECT_EQ(st.screenCode, screen::chartSelection);
  EXPECT_EQ(row(4, 4, 16), "Pareto Analysis ");
}

// From is the number of records less 24, but not below 1: 30 gives 6, 26 gives 2 and 10 gives 1.
// The default numbers carry a leading blank, which typed ones lack.
TEST_F(ChartMenuTest, TheDefaultRangeIsTheLast25SampleRecords) {
  struct Case {
    int samples;
    std::set<int> deleted;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {30, {}, " 6", " 30"}, {10, {}, " 1", " 10"},         {25, {}, " 1", " 25"},
      {26, {}, " 2", " 26"}, {30, {1, 2, 30}, " 6", " 30"},  // deleted samples count as records
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    chartData(20, 5, samples(c.samples, c.deleted));
    EXPECT_TRUE(menu("{F1}").scriptEnded);
    EXPECT_EQ(st.sampleCount, c.samples);
    EXPECT_EQ(entry(4), c.from);
    EXPECT_EQ(entry(5), c.to);
    // The entries go into the heading with their own leading blanks, so two blanks stand before
    // each number.
    EXPECT_EQ(row(4, 4, 36), text(std::string("P-Chart         - Samples ") + c.from + " to " + c.to, 36));
  }
}

// Runs the range screen by itself on 150 samples, enough to go beyond the limit of 100 records
// without passing the last sample. The default range is 126 to 150.
class SampleRangeTest : public ChartMenuTest {
 protected:
  void SetUp() override {
    ChartMenuTest::SetUp();
    chartData(20, 5, samples(150));
    // The menu, which otherwise sets the count, is not run here; the default range is worked out
    // from the count, so this comes first.
    st.sampleCount = 150;
    setDefaultRange(st);
  }
  rt::RunOutcome range(std::string_view script) {
    return run(script, [&] { runSampleRangeScreen(st); });
  }
};

TEST_F(SampleRangeTest, ShowsTheRangeWithoutLeadingBlanks) {
  EXPECT_TRUE(range("").scriptEnded);
  // The field is 4 wide from column 30, where the cursor stands; the default " 126" loses its
  // blank and gains a fill character.
  EXPECT_EQ(row(12, 15, 19), "From Sample:   126■");
  EXPECT_EQ(row(14, 15, 19), "To Sample:     150 ");  // not edited yet: no fill characters
  EXPECT_EQ(rt.screen.row, 12);
  EXPECT_EQ(rt.screen.col, 30);
}

// The number of records is To - From + 1, so 10 to 109 is exactly 100. A backwards range such as
// 60 to 50 comes to -9 and so does not exceed the limit.
TEST_F(SampleRangeTest, ARangeIsTakenOnlyWithinTheSamplesAndAtMost100Records) {
  struct Case {
    const char* from;
    const char* to;
    bool taken;
  };
  const Case cases[] = {
      {"10", "120", false},                                                // 111 records
      {"10", "109", true},                                                 // 100 records
      {"1", "100", true},    {"1", "101", false},  {"140", "151", false},  // past the last sample
      {"150", "151", false}, {"150", "150", true}, {"0", "50", false},     // From below 1
      {"-5", "10", false},   {"60", "50", true},                           // backwards: taken, charts nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    setDefaultRange(st);
    auto outcome = range(retype(c.from) + "{ENTER}" + retype(c.to) + "{ENTER}");
    // A refused range goes back to From and runs out of keys there; a range that is taken leaves
    // the screen.
    EXPECT_EQ(outcome.scriptEnded, !c.taken);
    // The entries keep the text as typed even when the range is refused.
    EXPECT_EQ(entry(4), c.from);
    EXPECT_EQ(entry(5), c.to);
    if (!c.taken) {
      // From is edited again.
      EXPECT_EQ(rt.screen.row, 12);
      EXPECT_EQ(rt.screen.col, 30);
      EXPECT_EQ(row(12, 30, 4), filled(c.from, 4));
    }
  }
}

TEST_F(SampleRangeTest, EnterOnFromMovesToToAndTheFieldsAlternate) {
  EXPECT_TRUE(range("{ENTER}").scriptEnded);
  EXPECT_EQ(rt.screen.row, 14);
  EXPECT_EQ(rt.screen.col, 30);
  // Refused, From again, Enter, To again: taken.
  EXPECT_FALSE(
      range(retype("10") + "{ENTER}" + retype("120") + "{ENTER}{ENTER}" + retype("109") + "{ENTER}").scriptEnded);
  EXPECT_EQ(entry(4), "10");
  EXPECT_EQ(entry(5), "109");
  // Both defaults accepted as they stand.
  setDefaultRange(st);
  // Accepting a default unchanged still drops its leading blank, as the entries below show.
  EXPECT_FALSE(range("{ENTER}{ENTER}").scriptEnded);
  EXPECT_EQ(entry(4), "126");
  EXPECT_EQ(entry(5), "150");
}

TEST_F(SampleRangeTest, EscRestoresTheDefaultRange) {
  // Esc is tried at From, after typing there, at To, and at From again after a refused range.
  for (const char* keys :
       {"{ESC}", "50{ESC}", "{ENTER}60{ESC}", "{DEL}{DEL}{DEL}10{ENTER}{DEL}{DEL}{DEL}120{ENTER}{ESC}"}) {
    SCOPED_TRACE(keys);
    // Marks that are no range: the defaults checked below must have been written by the screen and
    // cannot be left over.
    st.chartRequest.entry[4] = "X";
    st.chartRequest.entry[5] = "Y";
    EXPECT_FALSE(range(keys).scriptEnded);
    EXPECT_EQ(entry(4), " 126");
    EXPECT_EQ(entry(5), " 150");
  }
}

TEST_F(SampleRangeTest, TheRangeLastsUntilTheMenuIsLeft) {
  const std::string setRange = "{F3}" + retype("10") + "{ENTER}" + retype("109") + "{ENTER}";
  EXPECT_TRUE(menu(setRange + "{F1}").scriptEnded);
  EXPECT_EQ(row(4, 4, 36), text("P-Chart         - Samples 10 to 109", 36));
  // Esc from the chart's screen leads back to the menu, which is not a new entry, so the second F1
  // still finds the range.
  EXPECT_TRUE(menu(setRange + "{F1}{ESC}{F1}").scriptEnded);
  EXPECT_EQ(row(4, 4, 36), text("P-Chart         - Samples 10 to 109", 36));
  // Leaving the menu and entering it again brings back the default, told apart by its leading
  // blanks as well as its numbers.
  EXPECT_FALSE(menu(setRange + "{ESC}").scriptEnded);
  EXPECT_TRUE(menu("{F1}").scriptEnded);
  EXPECT_EQ(row(4, 4, 40), text("P-Chart         - Samples  126 to  150", 40));
}

}  // namespace
}  // namespace defchart::testing
