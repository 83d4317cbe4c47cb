// The study detail screen: entry check, comments, the study list, save,
// delete and clear.
#include "defchart/data/study_screen.h"

#include <gtest/gtest.h>

#include "tests/defchart/studies/studies_fixture.h"

namespace defchart::testing {
namespace {

// Each test starts from the same 25-entry directory, plays keys with screen() and then checks the
// memory, the screen cells and the data files. The inherited part is the expected content of
// PAP-1: a test that should change the file makes the same change in part.studies first, so
// partFile() gives the bytes to compare.
class StudyScreenTest : public StudiesTest {
 protected:
  void SetUp() override {
    StudiesTest::SetUp();
    // 25 studies, 3 and 7 deleted; study 1 current.
    partOnDisk(20, 5, studyEntries(25, {3, 7}));
    // Only these three studies get a file of their own; the other entries exist in the directory
    // alone, so tests that load comments must pick 1, 2 or 4.
    for (int s : {1, 2, 4}) studyFile(s, "STUDY " + std::to_string(s));
    current(1, "STUDY 1");
  }
  // scriptEnded is true when the keys ran out while the screen still waited for one, which leaves
  // its cells and st to be checked as they stood. It is false when openStudyScreen returned by
  // itself.
  rt::RunOutcome screen(std::string_view script) {
    return run(script, [&] { openStudyScreen(st); });
  }
  // Rows 5 to 14 list entries first to last, then blank rows.
  void expectListed(int first, int last) {
    // With last below first, as in expectListed(1, 0), all ten rows must be blank.
    for (int r = 5; r <= 14; ++r) {
      int n = first + r - 5;
      SCOPED_TRACE("row " + std::to_string(r));
      if (n > last) {
        EXPECT_EQ(screenText(r, 2, 75), blanks(75));
        continue;
      }
      // The number with its blanks fills 8 columns, so from column 2 the date or the word Empty
      // starts at column 10.
      std::string shown = n == 3 || n == 7 ? "Empty" : entryDate(n);
      EXPECT_EQ(screenText(r, 2, 75), text(" " + std::to_string(n) + " ", 8) + text(shown, 67));
    }
  }
  // Names only: a file whose content changed still matches, so tests compare PAP-1 separately.
  std::set<std::string> filesBefore;
  void rememberFiles() { filesBefore = dataFiles(); }
};

TEST_F(StudyScreenTest, IsRefusedWithoutAPartOnDisk) {
  struct Case {
    int partInMemory, fromEmptyEntry;
  };
  // SetUp left PAP-1 on the disk in both cases, so the refusal comes from the two values in memory
  // and not from a missing file.
  for (Case c : {Case{0, 0}, Case{1, 1}}) {
    st.partInMemory = c.partInMemory;
    st.partFromEmptyEntry = c.fromEmptyEntry;
    // A fresh screen, or the message left by the first case would satisfy the second.
    rt.screen = {};
    rememberFiles();
    // Any key returns to the caller.
    EXPECT_FALSE(screen("{F5}").scriptEnded);
    EXPECT_EQ(row(17, 14, 38), "No Part in Memory. Any Key to Continue");
    EXPECT_EQ(dataFiles(), filesBefore);
  }
}

TEST_F(StudyScreenTest, ShowsAndEditsTheCommentsInMemoryOnly) {
  EXPECT_TRUE(screen("").scriptEnded);
  EXPECT_EQ(st.screenCode, 2);
  EXPECT_EQ(screenText(2, 65, 4), "EDIT");
  EXPECT_EQ(row(4, 2, 45), "Comment 1:     " + std::string("STUDY 1") + blanks(23));
  EXPECT_EQ(row(5, 2, 10), "Comment 2:");
  EXPECT_EQ(screenText(16, 60, 10), "STUDY #: 1");
  // The label is 15 characters from column 2, so the cursor waits at column 17, the first cell of
  // comment 1.
  EXPECT_EQ(rt.screen.row, 4);
  EXPECT_EQ(rt.screen.col, 17);

  // A new study's empty comments are filled out; edits stay in memory.
  current(0);
  // current() sets this to 1 even for study 0, so a test of a new study has to reset it
  // afterwards.
  st.studyInMemory = 0;
  st.studyNumberText.clear();
  st.studyComments = {};
  EXPECT_TRUE(screen("").scriptEnded);
  EXPECT_EQ(screenText(2, 65, 4), "NEW ");
  EXPECT_EQ(row(4, 17, 30), repeat("■", 30));
  // Goes to the second comment and back to append at the end of the first. The results are in
  // upper case and without the fill characters.
  EXPECT_FALSE(screen("first{CTRL+RIGHT}{CTRL+RIGHT}second{ENTER}{CTRL+LEFT}{CTRL+LEFT}{END}!{ESC}").scriptEnded);
  EXPECT_EQ(st.studyComments[1], "FIRST!");
  EXPECT_EQ(st.studyComments[2], "SECOND");
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(row(25, 1, 80), blanks(80));  // the screen is cleared on the way out
}

TEST_F(StudyScreenTest, ListsTenEntriesAPageAndWrapsAround) {
  struct Case {
    std::string keys;
    int first, last;
  };
  // From 21 to 25 a further PGDN starts again at 1, so four of them end on 11 to 20. PGUP from the
  // third page shows entries 1 to 10, not 11 to 20.
  const Case cases[] = {
      {"{F4}", 1, 10},
      {"{F4}{PGDN}", 11, 20},
      {"{F4}{PGDN}{PGDN}", 21, 25},
      {"{F4}" + repeat("{PGDN}", 3), 1, 10},
      {"{F4}" + repeat("{PGDN}", 4), 11, 20},
      {"{F4}{PGDN}{PGUP}", 1, 10},
      {"{F4}{PGDN}{PGDN}{PGUP}", 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    st.page = 1;  // a run that ends inside the list leaves it raised
    EXPECT_TRUE(screen(c.keys).scriptEnded);
    EXPECT_EQ(screenText(2, 65, 12), "RETRIEVE    ");
    EXPECT_EQ(screenText(4, 2, 18), "Item #  Start Date");
    EXPECT_EQ(screenText(16, 3, 16), "Enter Selection:");
    expectListed(c.first, c.last);
    // The value is 11 whichever page is shown, so it can't be used to tell the visible page.
    EXPECT_EQ(st.page, 11);
  }
  EXPECT_EQ(dataFile("PAP-1"), partFile());
}

TEST_F(StudyScreenTest, TakesASelectionUpToTheLastEntryRoundingHalvesToEven) {
  struct Case {
    std::string entry;
    int study;  // 0: refused, the list goes on
  };
  // 3.5 gives 4 and 2.5 gives 2; rounding halves up would give 3, a deleted entry. 0.3 rounds to 0
  // and is refused like 0 itself, and 26 is one past the last entry.
  const Case cases[] = {{"3.5", 4}, {"2.5", 2}, {"0", 0}, {"0.3", 0}, {"", 0}, {"26", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("entry \"" + c.entry + "\"");
    // An accepted case leaves another study current; without this the refused cases could not show
    // that study 1 was kept.
    current(1, "STUDY 1");
    st.page = 1;  // a run that ends inside the list leaves it raised
    EXPECT_TRUE(screen("{F4}" + c.entry + "{ENTER}Y").scriptEnded);
    if (c.study == 0) {
      EXPECT_EQ(st.currentStudy, 1);
      // No confirmation is asked for a refused entry, so the Y in the script confirms nothing.
      EXPECT_EQ(screenText(18, 2, 21), blanks(21));
      expectListed(11, 20);  // the entries after the page shown
    } else {
      EXPECT_EQ(st.currentStudy, c.study);
      EXPECT_EQ(st.studyNumberText, std::to_string(c.study));
      EXPECT_EQ(st.studyComments[1], text("STUDY " + std::to_string(c.study), 30));
      EXPECT_EQ(st.page, 1);
      // Back on the study screen, from the top.
      EXPECT_EQ(screenText(4, 17, 8), "STUDY " + std::to_string(c.study) + " ");
      EXPECT_EQ(screenText(16, 60, 10), "STUDY #: " + std::to_string(c.study));
    }
  }
  EXPECT_EQ(dataFile("PAP-1"), partFile());
}

TEST_F(StudyScreenTest, AskedForConfirmationNKeepsTheCurrentStudy) {
  EXPECT_TRUE(screen("{F4}4{ENTER}").scriptEnded);
  EXPECT_EQ(screenText(18, 2, 21), "Confirm  Y(Yes)/N(No)");
  st.page = 1;
  // The x is neither answer and must not count as a yes, which would load study 4.
  EXPECT_TRUE(screen("{F4}4{ENTER}xN").scriptEnded);
  EXPECT_EQ(st.currentStudy, 1);
  EXPECT_EQ(st.studyComments[1], text("STUDY 1", 30));
  EXPECT_EQ(screenText(2, 9, 12), "STUDY DETAIL");
}

// The number changes to 7 while the comments of study 1 stay in memory. The second run goes on
// from that memory, so the save writes those comments under number 7.
TEST_F(StudyScreenTest, RetrievingAnEmptyEntryKeepsTheCommentsAndSavingReusesItsNumber) {
  EXPECT_TRUE(screen("{F4}7{ENTER}Y").scriptEnded);
  EXPECT_EQ(st.currentStudy, 7);
  EXPECT_EQ(st.studyInMemory, 1);
  EXPECT_EQ(st.studyComments[1], text("STUDY 1", 30));
  EXPECT_FALSE(dataFileExists("PAP-1.7"));

  EXPECT_TRUE(screen("{F5}").scriptEnded);
  // Entry 7 is at index 6. It is rewritten in place and the directory keeps its 25 entries.
  part.studies[6] = studyEntryRecord("Y", today);
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(dataFile("PAP-1.7"), commentRecord("STUDY 1") + commentRecord(""));
}

TEST_F(StudyScreenTest, SavingANewStudyAppendsItsEntry) {
  current(0);
  st.studyInMemory = 0;
  EXPECT_TRUE(screen("new one{F5}").scriptEnded);
  EXPECT_EQ(st.currentStudy, 26);
  EXPECT_EQ(screenText(2, 65, 4), "EDIT");
  part.studies.push_back(studyEntryRecord("Y", today));
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(dataFile("PAP-1.26"), commentRecord("NEW ONE") + commentRecord(""));
}

TEST_F(StudyScreenTest, APartWithoutStudiesListsNothingAndItsFirstSaveIsStudy1) {
  partOnDisk(80, 0, {});
  // SetUp's study files don't belong to a part without studies and would spoil the file list
  // checked at the end.
  for (int s : {1, 2, 4}) std::filesystem::remove(data / ("PAP-1." + std::to_string(s)));
  current(0);
  st.studyInMemory = 0;
  st.studyComments = {};
  EXPECT_TRUE(screen("{F4}1{ENTER}").scriptEnded);
  expectListed(1, 0);
  EXPECT_EQ(screenText(18, 2, 21), blanks(21));
  st.page = 1;
  // Esc leaves the list for the study screen, so the text typed next goes into comment 1.
  EXPECT_TRUE(screen("{F4}{ESC}first{F5}").scriptEnded);
  EXPECT_EQ(st.currentStudy, 1);
  part.studies.push_back(studyEntryRecord("Y", today));
  EXPECT_EQ(dataFile("PAP-1"), partFile());  // the entry is record 51
  EXPECT_EQ(dataFile("PAP-1.1"), commentRecord("FIRST") + commentRecord(""));
  EXPECT_EQ(dataFiles(), (std::set<std::string>{"PA-LIB", "PAP-1", "PAP-1.1"}));
}

// 999 entries are the limit: the save is refused before it writes anything, and the study stays
// new in memory.
TEST_F(StudyScreenTest, SavingANewStudyWith999EntriesShowsTheDirectoryFull) {
  partOnDisk(0, 0, studyEntries(999));
  current(0);
  st.studyInMemory = 0;
  rememberFiles();
  EXPECT_TRUE(screen("{F5}").scriptEnded);
  EXPECT_EQ(row(18, 3, 42), "No more studies can be added to directory.");
  EXPECT_EQ(row(19, 3, 38), "Start new data disk, or sub directory.");
  EXPECT_EQ(row(20, 3, 17), "<F10> to Continue");
  // Esc at the message must not leave the study screen, or the run would return with scriptEnded
  // false.
  EXPECT_TRUE(screen("{F5}{ESC}{F10}").scriptEnded);
  EXPECT_EQ(st.studyInMemory, 0);
  EXPECT_EQ(screenText(2, 65, 4), "NEW ");
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(dataFiles(), filesBefore);
}

TEST_F(StudyScreenTest, DeletingMarksTheEntryAndRemovesTheStudysFiles) {
  // Study 4 has samples and amounts; study 2 never had samples saved.
  studyFile(4, "STUDY 4", sampleRecord("N", today, "50", "2"));
  writeData("PAC-1.4", blanks(120));
  // Study 2 has no PAC file, so the delete has to manage with that file absent. The mark on entry
  // 4 stays in part for the second pass, which therefore checks both marks.
  for (int s : {4, 2}) {
    SCOPED_TRACE(s);
    current(s, "STUDY " + std::to_string(s));
    EXPECT_TRUE(screen("{F6}").scriptEnded);
    EXPECT_EQ(screenText(12, 8, 21), "Confirm  Y(Yes)/N(No)");
    EXPECT_EQ(screenText(13, 2, 59), " (All Data Associated With Selected Study Will Be Deleted.)");
    // The run before stopped at the question without deleting, so this one presses F6 again.
    EXPECT_TRUE(screen("{F6}Y").scriptEnded);
    part.studies[static_cast<std::size_t>(s - 1)] = studyEntryRecord("D", "");
    EXPECT_EQ(dataFile("PAP-1"), partFile());
    EXPECT_FALSE(dataFileExists("PAP-1." + std::to_string(s)));
    EXPECT_FALSE(dataFileExists("PAC-1." + std::to_string(s)));
    EXPECT_EQ(st.currentStudy, 0);
    EXPECT_EQ(st.studyInMemory, 0);
    EXPECT_EQ(st.studyNumberText, "");
    EXPECT_EQ(st.studyComments[1], "");
    EXPECT_EQ(screenText(2, 65, 4), "NEW ");
  }
  EXPECT_EQ(dataFiles(), (std::set<std::string>{"PA-LIB", "PAP-1", "PAP-1.1"}));
}

// Entry 3 is already marked deleted. Unlike a real delete, which resets the current study to 0,
// this one leaves number and comments in memory as they were.
TEST_F(StudyScreenTest, DeletingRightAfterRetrievingAnEmptyEntryChangesNothing) {
  rememberFiles();
  EXPECT_TRUE(screen("{F4}3{ENTER}Y{F6}Y").scriptEnded);
  EXPECT_EQ(st.currentStudy, 3);
  EXPECT_EQ(st.studyInMemory, 1);
  EXPECT_EQ(st.studyComments[1], text("STUDY 1", 30));
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(dataFiles(), filesBefore);
}

TEST_F(StudyScreenTest, DeletingNeedsACurrentStudyAndAYes) {
  rememberFiles();
  EXPECT_TRUE(screen("{F6}N").scriptEnded);
  EXPECT_EQ(st.currentStudy, 1);

  current(0);
  st.studyInMemory = 0;
  // The script ends at the message, which waits for a key.
  EXPECT_TRUE(screen("{F6}").scriptEnded);
  EXPECT_EQ(row(13, 10, 40), "No Study in Memory.  Any Key to Continue");
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(dataFiles(), filesBefore);
}

// Clearing touches memory only: PAP-1 must keep its bytes, whereas a delete would mark the entry.
TEST_F(StudyScreenTest, ClearingAfterAYesLeavesNoStudyCurrent) {
  EXPECT_TRUE(screen("{F9}").scriptEnded);
  EXPECT_EQ(screenText(11, 10, 42), "Current Study Will Be Cleared From Memory.");
  EXPECT_EQ(screenText(13, 10, 21), "Confirm  Y(Yes)/N(No)");
  EXPECT_TRUE(screen("{F9}N").scriptEnded);
  EXPECT_EQ(st.currentStudy, 1);
  EXPECT_TRUE(screen("{F9}Y").scriptEnded);
  EXPECT_EQ(st.currentStudy, 0);
  EXPECT_EQ(st.studyInMemory, 0);
  EXPECT_EQ(st.studyComments[1], "");
  EXPECT_EQ(screenText(2, 65, 4), "NEW ");
  EXPECT_EQ(dataFile("PAP-1"), partFile());
}

}  // namespace
}  // namespace defchart::testing
