// The samples screen: opening it, add and edit pages, saving, retrieving,
// paging and the way into the category amounts.
#include "defchart/data/samples_screen.h"

#include <gtest/gtest.h>

#include "defchart/shell/option_menu.h"
#include "tests/defchart/studies/studies_fixture.h"
#include "tests/support/dir_snapshot.h"
#include "tests/support/unprivileged.h"

namespace defchart::testing {
namespace {

class SamplesScreenTest : public StudiesTest {
 protected:
  void SetUp() override {
    StudiesTest::SetUp();
    // Study 1 has no samples, study 2 has 23 with their blank amounts.
    partOnDisk(20, 5, studyEntries(2));
    studyFile(1, "EMPTY");
    studyFile(2, "FULL", generatedSamples(1, 23));
    writeData("PAC-1.2", blanks(23 * 120));
    current(2, "FULL");
  }
  rt::RunOutcome screen(std::string_view script) {
    return run(script, [&] { openSamplesScreen(st); });
  }
  std::string study(int s) const { return dataFile("PAP-1." + std::to_string(s)); }
  std::string amounts(int s) const { return dataFile("PAC-1." + std::to_string(s)); }
  static std::string studyBytes(const std::string& comment, const std::string& samples) {
    return commentRecord(comment) + commentRecord("") + samples;
  }
  // The page shows `lines` samples from `first` on, the rest of rows 5 to 14 empty.
  void expectPage(int first, int lines) {
    for (int line = 1; line <= 10; ++line) {
      SCOPED_TRACE("line " + std::to_string(line));
      int r = 4 + line;
      if (line > lines) {
        EXPECT_EQ(screenText(r, 2, 60), blanks(60));
        continue;
      }
      std::string number = std::to_string(first + line - 1);
      EXPECT_EQ(screenText(r, 2, 5), std::string(4 - number.size(), ' ') + number + ":");
    }
  }
  // The fields of an edit-page line hold the stored sample k.
  void expectStoredLine(int line, int k) {
    int r = 4 + line;
    std::string rec = generatedSample(k);
    EXPECT_EQ(screenText(r, 10, 10), rec.substr(1, 10));
    EXPECT_EQ(screenText(r, 24, 6), rec.substr(11, 6));
    EXPECT_EQ(screenText(r, 38, 6), rec.substr(17, 6));
    EXPECT_EQ(screenText(r, 52, 1), rec.substr(0, 1));
  }
};

TEST_F(SamplesScreenTest, IsRefusedWithoutAStudyThatHasAFile) {
  // No study; study 2 deleted and retrieved as "Empty" (its files gone).
  for (bool deletedEntry : {false, true}) {
    SCOPED_TRACE(deletedEntry);
    if (deletedEntry) {
      partOnDisk(20, 5, {studyEntryRecord("Y", today), studyEntryRecord("D", "")});
      std::filesystem::remove(data / "PAP-1.2");
      std::filesystem::remove(data / "PAC-1.2");
      current(2);
    } else {
      current(0);
    }
    auto before = dataFiles();
    rt.screen = {};
    EXPECT_FALSE(screen("x").scriptEnded);
    EXPECT_EQ(row(13, 10, 40), "No Study in Memory.  Any Key to Continue");
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(dataFile("PAP-1"), partFile());
  }
}

TEST_F(SamplesScreenTest, FromTheMenuOpensTheLatestStudyInUse) {
  struct Case {
    int partInMemory, fromEmptyEntry;
    std::vector<std::string> entries;
    std::string message;  // empty: the screen opens
    int study;
  };
  const Case cases[] = {
      {0, 0, studyEntries(2), "No Part in Memory. Any Key to Continue", 2},
      {1, 1, studyEntries(2), "No Part in Memory. Any Key to Continue", 2},
      {1, 0, studyEntries(2, {1, 2}), "No Study in Memory for Current Part. Any Key to Continue", 0},
      {1, 0, studyEntries(3, {3}), "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    partOnDisk(20, 5, c.entries);
    st.partInMemory = c.partInMemory;
    st.partFromEmptyEntry = c.fromEmptyEntry;
    current(2, "CHANGED IN MEMORY");
    auto before = dataFiles();
    rt.screen = {};
    auto outcome = run("x", [&] { openSamplesFromMenu(st); });
    EXPECT_EQ(st.currentStudy, c.study);
    if (c.message.empty()) {
      EXPECT_TRUE(outcome.scriptEnded);
      EXPECT_EQ(st.studyComments[1], text("FULL", 30));
      expectPage(24, 10);
    } else {
      EXPECT_FALSE(outcome.scriptEnded);
      EXPECT_EQ(row(17, 10, static_cast<int>(c.message.size())), c.message);
    }
    EXPECT_EQ(dataFiles(), before);
  }
}

TEST_F(SamplesScreenTest, TheOptionMenuReachesTheSamplesOfTheRetrievedPart) {
  // F4 retrieves part 1 with its latest study; F3 adds a sample to it; F7
  // and the study screen's F7 reach the same samples.
  EXPECT_TRUE(run("{F4}1{ENTER}{F3}{ENTER}25{ENTER}2{F5}{ESC}{F7}{F7}", [&] { runOptionMenu(st); }).scriptEnded);
  EXPECT_EQ(st.currentStudy, 2);
  EXPECT_EQ(study(2), studyBytes("FULL", generatedSamples(1, 23) + sampleRecord("N", today, "25", "2")));
  EXPECT_EQ(amounts(2), blanks(24 * 120));
  EXPECT_EQ(st.screenCode, 3);
  expectPage(25, 10);
}

TEST_F(SamplesScreenTest, AStudyWithoutSamplesStartsWithAnAddPage) {
  current(1, "EMPTY");
  // F4 finds nothing to retrieve; PgUp and PgDn are not offered.
  EXPECT_TRUE(screen("{F4}{PGUP}{PGDN}").scriptEnded);
  EXPECT_EQ(st.screenCode, 3);
  EXPECT_EQ(modeWord(12), "ADD SAMPLES ");
  EXPECT_EQ(screenText(4, 2, 54), "ITEM       DATE    SAMPLE SIZE   NO. DEFECTIVE  DELETE");
  expectPage(1, 10);
  EXPECT_EQ(row(5, 10, 10), today);
  EXPECT_EQ(row(5, 24, 6), "■■■■■■");
  EXPECT_EQ(row(5, 38, 6), "■■■■■■");
  EXPECT_EQ(row(5, 52, 1), "N");
  EXPECT_EQ(screenText(8, 56, 20), blanks(20));
  EXPECT_EQ(screenText(20, 56, 22), blanks(22));
  EXPECT_EQ(screenText(17, 60, 10), "STUDY #: 1");
  EXPECT_EQ(rt.screen.row, 5);
  EXPECT_EQ(rt.screen.col, 10);
}

TEST_F(SamplesScreenTest, AnAddPageStoresItsLinesUpToTheFirstEmptyOne) {
  // Lines 1 and 2 typed; what follows on line 3 leaves it empty.
  const std::string typed = "{ENTER}10{ENTER}3{DOWN}{CTRL+LEFT}20";
  for (std::string after : {
           "",
           "{DOWN}{ENTER}{ENTER}{ENTER}{ENTER}",  // every field of line 3 passed through
           "{DOWN}{CTRL+LEFT}12-22",              // the date it has typed over it
           "{DOWN}{CTRL+LEFT}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}",  // the date taken away
           "{DOWN}{ENTER}{ENTER}{DEL}",                                            // the delete mark taken away
       }) {
    SCOPED_TRACE(after);
    studyFile(1, "EMPTY");
    std::filesystem::remove(data / "PAC-1.1");
    current(1, "EMPTY");
    EXPECT_TRUE(screen(typed + after + "{F5}").scriptEnded);
    EXPECT_EQ(study(1), studyBytes("EMPTY", sampleRecord("N", today, "10", "3") + sampleRecord("N", today, "20", "")));
    EXPECT_EQ(amounts(1), blanks(2 * 120));
    // A fresh add page after the stored samples, the mode word erased.
    expectPage(3, 10);
    EXPECT_EQ(row(8, 24, 6), "■■■■■■");
    EXPECT_EQ(modeWord(11), blanks(11));
    EXPECT_EQ(row(25, 1, 79), blanks(79));
  }
}

// A line without a size ends the samples a save stores; when it, or a line
// after it, holds something typed, nothing is stored and the line is named.
TEST_F(SamplesScreenTest, AnAddPageWithTypedLinesBeyondOneWithoutASizeStoresNothing) {
  struct Case {
    std::string what;
    int study;
    std::string keys;
    int line;  // the line named and edited next, at its sample size
    int sample;
  };
  const Case cases[] = {
      {"number defective without a size between two samples", 1,
       "{ENTER}100{ENTER}3{DOWN}2{DOWN}{CTRL+LEFT}80{ENTER}4{F5}", 2, 2},
      {"an empty line between two samples", 1, "{ENTER}100{DOWN}{DOWN}80{F5}", 2, 2},
      {"sizes on lines 1, 2 and 4", 1, "{ENTER}10{DOWN}20{DOWN}{DOWN}40{F5}", 3, 3},
      {"an empty first line", 1, "{DOWN}{ENTER}50{F5}", 1, 1},
      {"only a date of its own", 1, "{ENTER}100{DOWN}{CTRL+LEFT}01{F5}", 2, 2},
      {"only a delete mark Y", 1, "{ENTER}100{DOWN}{ENTER}{ENTER}Y{F5}", 2, 2},
      {"a size of 0 on the last typed line", 1, "{ENTER}100{DOWN}0{F5}", 2, 2},
      {"a size of 0.5", 1, "{ENTER}0.5{DOWN}10{F5}", 1, 1},
      {"the save before the category amounts", 1, "{ENTER}100{DOWN}{DOWN}80{F1}", 2, 2},
      {"after 23 stored samples", 2, "{ENTER}50{DOWN}{DOWN}60{F5}", 2, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    studyFile(1, "EMPTY");
    std::filesystem::remove(data / "PAC-1.1");
    current(c.study, c.study == 1 ? "EMPTY" : "FULL");
    const qc::testing::DirSnapshot before = qc::testing::snapshot(data);
    const long steps = rt.faults.steps;
    EXPECT_TRUE(screen(c.keys).scriptEnded);
    EXPECT_EQ(rt.faults.steps, steps) << "no save begun";
    EXPECT_EQ(qc::testing::snapshot(data), before) << qc::testing::difference(before, qc::testing::snapshot(data));
    const std::string message =
        "Sample " + std::to_string(c.sample) + " Incomplete: Sample Size Must Be 1 or More.  No Samples Saved.";
    EXPECT_EQ(row(25, 1, 79), message + blanks(79 - message.size()));
    EXPECT_EQ(modeWord(), "INVALID DATA ");
    EXPECT_EQ(st.screenCode, 3);
    EXPECT_EQ(st.sampleMode, 0);
    expectPage(c.study == 1 ? 1 : 24, 10);
    EXPECT_EQ(rt.screen.row, 4 + c.line);
    EXPECT_EQ(rt.screen.col, 24);
  }
}

TEST_F(SamplesScreenTest, ALineNamedIncompleteKeepsThePageAsTypedUntilItIsCompleted) {
  current(1, "EMPTY");
  const std::string typed = "{ENTER}100{ENTER}3{DOWN}2{DOWN}{CTRL+LEFT}80{ENTER}4{F5}";
  EXPECT_TRUE(screen(typed).scriptEnded);
  EXPECT_EQ(row(5, 10, 34), today + "    100■■■        3■■■■■");
  EXPECT_EQ(row(6, 10, 34), today + "    ■■■■■■        2■■■■■");
  EXPECT_EQ(row(7, 10, 34), today + "    80■■■■        4■■■■■");
  for (int r = 5; r <= 7; ++r) EXPECT_EQ(row(r, 52, 1), "N");
  EXPECT_EQ(row(8, 24, 6), "■■■■■■");

  // The size typed where the cursor waits, then a delete mark that is
  // refused: the line is complete now, so row 25 no longer names it.
  EXPECT_TRUE(screen(typed + "90{ENTER}{ENTER}X{F5}").scriptEnded);
  EXPECT_EQ(modeWord(), "INVALID DATA ");
  EXPECT_EQ(row(25, 1, 79), blanks(79));
  EXPECT_EQ(cell(25, 1), (rt::Cell{' ', 10, 0}));
  EXPECT_EQ(study(1), studyBytes("EMPTY", ""));

  EXPECT_TRUE(screen(typed + "90{ENTER}{ENTER}X{F5}N{F5}").scriptEnded);
  EXPECT_EQ(study(1), studyBytes("EMPTY", sampleRecord("N", today, "100", "3") + sampleRecord("N", today, "90", "2") +
                                              sampleRecord("N", today, "80", "4")));
  EXPECT_EQ(amounts(1), blanks(3 * 120));
  expectPage(4, 10);
  EXPECT_EQ(modeWord(11), blanks(11));
  EXPECT_EQ(row(25, 1, 79), blanks(79));
}

TEST_F(SamplesScreenTest, NewSamplesGetBlankAmountsOnlyForPartsWithCategories) {
  for (int reserved : {0, 20, 40}) {
    SCOPED_TRACE(reserved);
    partOnDisk(reserved, 0, studyEntries(2));
    std::string stored = sampleRecord("N", "01-01-2026", "30", "1");
    studyFile(1, "EMPTY", stored);
    std::filesystem::remove(data / "PAC-1.1");
    std::string amountsBefore = text("7", static_cast<std::size_t>(6 * reserved));
    if (reserved > 0) writeData("PAC-1.1", amountsBefore);
    current(1, "EMPTY");
    EXPECT_TRUE(screen("{ENTER}5{DOWN}6{DOWN}7{F5}").scriptEnded);
    EXPECT_EQ(study(1), studyBytes("EMPTY", stored + sampleRecord("N", today, "5", "") +
                                                sampleRecord("N", today, "6", "") + sampleRecord("N", today, "7", "")));
    if (reserved == 0)
      EXPECT_FALSE(dataFileExists("PAC-1.1"));
    else
      EXPECT_EQ(amounts(1), amountsBefore + blanks(static_cast<std::size_t>(3 * 6 * reserved)));
  }
}

TEST_F(SamplesScreenTest, AShortCategoryAmountFileGetsARecordForEverySample) {
  writeData("PAC-1.2", blanks(20 * 120));
  EXPECT_TRUE(screen("{ENTER}50{F5}").scriptEnded);
  EXPECT_EQ(study(2), studyBytes("FULL", generatedSamples(1, 23) + sampleRecord("N", today, "50", "")));
  EXPECT_EQ(amounts(2), blanks(24 * 120));
}

TEST_F(SamplesScreenTest, RetrievesFromAStartNumberAndPagesByTen) {
  std::string studyBefore = study(2), amountsBefore = amounts(2);
  EXPECT_TRUE(screen("{F4}").scriptEnded);
  EXPECT_EQ(screenText(8, 56, 19), "TOTAL SAMPLES:  23 ");
  EXPECT_EQ(screenText(9, 56, 17), "START AT #:  1   ");

  struct Case {
    std::string keys;
    int first, lines;
  };
  const Case cases[] = {
      {"{F4}15{ENTER}", 15, 9},
      {"{F4}15{ENTER}{PGDN}", 15, 9},
      {"{F4}15{ENTER}{PGUP}", 5, 10},
      {"{F4}15{ENTER}{PGUP}{PGUP}", 1, 10},
      {"{F4}15{ENTER}{PGUP}{PGUP}{PGUP}", 1, 10},
      {"{F4}15{ENTER}{PGUP}{PGUP}{PGDN}{PGDN}", 21, 3},
      {"{F4}22.5{ENTER}", 22, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_TRUE(screen(c.keys).scriptEnded);
    EXPECT_EQ(st.sampleMode, 1);
    EXPECT_EQ(modeWord(12), "EDIT        ");
    EXPECT_EQ(screenText(20, 56, 22), "<PgUp> Prev 10 Samples");
    EXPECT_EQ(screenText(21, 56, 22), "<PgDn> Next 10 Samples");
    expectPage(c.first, c.lines);
    for (int line = 1; line <= c.lines; ++line) expectStoredLine(line, c.first + line - 1);
  }
  // Every page change saved the page, which rewrote the same records.
  EXPECT_EQ(study(2), studyBefore);
  EXPECT_EQ(amounts(2), amountsBefore);
}

TEST_F(SamplesScreenTest, RefusesStartNumbersOutsideTheStoredSamples) {
  for (std::string start : {"0", "-3", "24", ".5"}) {
    SCOPED_TRACE(start);
    EXPECT_TRUE(screen("{F4}" + start + "{ENTER}").scriptEnded);
    EXPECT_EQ(st.sampleMode, 0);
    EXPECT_EQ(screenText(9, 56, 11), "START AT #:");
    EXPECT_EQ(rt.screen.row, 9);  // the field is edited again
    expectPage(24, 10);
  }
  EXPECT_TRUE(screen("{F4}0{ENTER}{ESC}").scriptEnded);
  EXPECT_EQ(screenText(8, 56, 20), blanks(20));
  EXPECT_EQ(screenText(9, 56, 20), blanks(20));
  EXPECT_EQ(st.sampleMode, 0);
  expectPage(24, 10);
}

TEST_F(SamplesScreenTest, RefusesAnInvalidPageWritingNothing) {
  struct Case {
    std::string keys;
    int sampleMode;
  };
  const Case cases[] = {
      {"{F4}{ENTER}{ENTER}000{F5}", 1},                         // edit mode, size 0
      {"{F4}{ENTER}{DOWN}{ENTER}{DEL}{DEL}{DEL}{F5}", 1},       // edit mode, size left empty
      {"{F4}{ENTER}{CTRL+LEFT}{ENTER}{ENTER}{ENTER}x{F5}", 1},  // edit mode, delete mark X
      {"{ENTER}10{ENTER}{ENTER}x{F5}", 0},                      // add mode, delete mark X
      // Sizes below 1 would end the save there and drop the lines after them.
      {"{F4}{ENTER}{ENTER}-{F5}", 1},  // edit mode, size -01
      {"{F4}{ENTER}{ENTER}.{F5}", 1},  // edit mode, size .01
      {"{ENTER}0.5{DOWN}10{F5}", 0},   // add mode, size 0.5 typed
      {"{ENTER}-3{DOWN}10{F5}", 0},    // add mode, size -3 typed
  };
  std::string studyBefore = study(2), amountsBefore = amounts(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_TRUE(screen(c.keys).scriptEnded);
    EXPECT_EQ(modeWord(), "INVALID DATA ");
    EXPECT_EQ(st.sampleMode, c.sampleMode);
    EXPECT_EQ(study(2), studyBefore);
    EXPECT_EQ(amounts(2), amountsBefore);
  }
}

TEST_F(SamplesScreenTest, AnEditPageIsSavedInPlace) {
  // Sample 16: defective 2 becomes 9; sample 17 marked deleted; an empty
  // mark stays a valid mark when the page is saved again.
  EXPECT_TRUE(screen("{F4}16{ENTER}{ENTER}{ENTER}9{DOWN}{CTRL+RIGHT}Y{DOWN}{DEL}{F5}").scriptEnded);
  std::string samples = generatedSamples(1, 15) + sampleRecord("N", "10-16-2026", "116", "9") +
                        sampleRecord("Y", "10-17-2026", "117", "3") + sampleRecord(" ", "10-18-2026", "118", "4") +
                        generatedSamples(19, 23);
  EXPECT_EQ(study(2), studyBytes("FULL", samples));
  EXPECT_EQ(amounts(2), blanks(23 * 120));
  expectPage(24, 10);
  EXPECT_EQ(modeWord(11), blanks(11));

  EXPECT_TRUE(screen("{F4}16{ENTER}{F5}").scriptEnded);
  EXPECT_EQ(modeWord(11), blanks(11));
  EXPECT_EQ(study(2), studyBytes("FULL", samples));
}

TEST_F(SamplesScreenTest, ARefusedF1AfterAppendingShowsAFreshAddPage) {
  struct Case {
    std::string used;
    std::string keys;
  };
  // Cursor on an empty line; a part with no categories in use.
  const Case cases[] = {{"5", "{ENTER}10{DOWN}20{DOWN}{F1}"}, {"0", "{ENTER}10{DOWN}20{F1}"}};
  auto reset = [&] {
    studyFile(1, "EMPTY");
    std::filesystem::remove(data / "PAC-1.1");
    current(1, "EMPTY");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    st.categoryNames[0] = c.used;
    reset();
    EXPECT_TRUE(screen(c.keys).scriptEnded);
    expectPage(3, 10);
    EXPECT_EQ(st.sampleMode, 0);
    EXPECT_EQ(row(5, 24, 6), "■■■■■■");
    // Saving the page now stores nothing twice.
    reset();
    EXPECT_TRUE(screen(c.keys + "{F5}").scriptEnded);
    EXPECT_EQ(study(1), studyBytes("EMPTY", sampleRecord("N", today, "10", "") + sampleRecord("N", today, "20", "")));
    EXPECT_EQ(amounts(1), blanks(2 * 120));
  }
}

TEST_F(SamplesScreenTest, F1OpensTheAmountsOfTheStoredSampleOnTheCursorLine) {
  struct Case {
    std::string keys;  // up to F1
    int sample;
    int firstAfter, modeAfter;  // the page shown after Esc on the amounts
  };
  const Case cases[] = {
      {"{F4}21{ENTER}{DOWN}{F1}", 22, 22, 1},
      {"{F4}21{ENTER}{DOWN}{DOWN}{F1}", 23, 24, 0},
      {"{ENTER}50{F1}", 24, 25, 0},  // the line just appended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_TRUE(screen(c.keys).scriptEnded);
    EXPECT_EQ(st.screenCode, 4);
    EXPECT_EQ(screenText(2, 2, 35), "CATEGORY ENTRIES FOR SAMPLE #:  " + std::to_string(c.sample) + " ");
    studyFile(2, "FULL", generatedSamples(1, 23));
    writeData("PAC-1.2", blanks(23 * 120));
    EXPECT_TRUE(screen(c.keys + "{ESC}").scriptEnded);
    EXPECT_EQ(st.screenCode, 3);
    EXPECT_EQ(st.sampleMode, c.modeAfter);
    EXPECT_EQ(st.firstSampleOnPage, c.firstAfter);
    expectPage(c.firstAfter, c.modeAfter == 1 ? 24 - c.firstAfter : 10);
  }
  // The appended line was stored once, with its blank amounts.
  EXPECT_EQ(study(2), studyBytes("FULL", generatedSamples(1, 23) + sampleRecord("N", today, "50", "")));
  EXPECT_EQ(amounts(2), blanks(24 * 120));
}

// A write-protected category-amount file: the retried write appends the
// blank records once; both files keep one whole record per sample.
TEST_F(SamplesScreenTest, ARetriedWriteLeavesOneRecordPerSample) {
  current(1, "EMPTY");
  writeData("PAC-1.1", "");
  qc::testing::handOverTree(work);
  int errors = 0;
  rt::installErrorHandler(rt, [&](rt::Runtime&, int, int) {
    ++errors;
    std::filesystem::permissions(data / "PAC-1.1",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return rt::ErrorAction::Retry;
  });
  {
    qc::testing::ScopedUnprivileged unprivileged;
    std::filesystem::permissions(data / "PAC-1.1", std::filesystem::perms::owner_read);
    EXPECT_TRUE(screen("{ENTER}10{DOWN}20{F5}").scriptEnded);
  }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(study(1), studyBytes("EMPTY", sampleRecord("N", today, "10", "") + sampleRecord("N", today, "20", "")));
  EXPECT_EQ(amounts(1), blanks(2 * 120));
}

}  // namespace
}  // namespace defchart::testing
