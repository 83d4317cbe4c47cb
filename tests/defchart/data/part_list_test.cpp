// The part list of F4 (retrieve) and F6 (delete).
#include <gtest/gtest.h>

#include "defchart/data/part_directory.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

class PartListTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    // 25 entries, entry 7 deleted.
    writeData("PA-LIB", directoryOf(25, {7}));
    // Only the entries that the tests load or delete from this directory get a part file.
    for (int p : {2, 4, 5}) writeData("PAP-" + std::to_string(p), partFileBytes({}));
    // 99 is beyond the 25 entries, so finding it afterwards proves that no entry was chosen.
    st.currentPart = 99;
  }
  // scriptEnded tells how the list ended: true when it was still waiting for a key as the script
  // ran out, false when it returned by itself after a choice or ESC.
  rt::RunOutcome list(std::string_view script, PartListMode mode = PartListMode::Retrieve) {
    return run(script, [&] { openPartList(st, mode); });
  }
  std::string screenText(int r, int c, int width) const { return rt.screen.text(r, c, width); }
  // Rows 5 to 14 show entries first to last, then blank rows.
  void expectListed(int first, int last) {
    for (int r = 5; r <= 14; ++r) {
      // On the third page first is 21 and last 25: rows 5 to 9 show entries 21 to 25, and rows 10
      // to 14 must be blank.
      int k = first + r - 5;
      SCOPED_TRACE("row " + std::to_string(r));
      if (k > last) {
        EXPECT_EQ(screenText(r, 2, 75), blanks(75));
        continue;
      }
      EXPECT_EQ(screenText(r, 2, 8), text(" " + std::to_string(k) + " ", 8));
      if (k == 7) {
        // The 24 columns reach from 10 to 33, up to the description, so remains of a part number
        // would be noticed.
        EXPECT_EQ(screenText(r, 10, 24), text("Empty", 24));
      } else {
        EXPECT_EQ(screenText(r, 10, 15), text("P" + std::to_string(k), 15));
        EXPECT_EQ(screenText(r, 34, 15), text("DESC " + std::to_string(k), 15));
      }
    }
  }
};

TEST_F(PartListTest, ShowsTenEntriesAPageAndWrapsAround) {
  struct Case {
    std::string keys;
    int first, last;
  };
  // 25 entries make three pages, and a third PGDN comes back to the first, while PGUP on the first
  // page stays there. 25.4 is not taken although it would round to 25. Each ENTER without a valid
  // entry moves on one page, so the two after AB end on the third.
  const Case cases[] = {
      {"", 1, 10},
      {"{PGDN}", 11, 20},
      {"{PGDN}{PGDN}", 21, 25},
      {repeat("{PGDN}", 3), 1, 10},
      {repeat("{PGDN}", 4), 11, 20},
      {"{PGDN}{PGDN}{PGUP}", 1, 10},
      {"{PGUP}", 1, 10},
      // Entries not taken: the list goes on after the page shown.
      {"0{ENTER}", 11, 20},
      {"0.3{ENTER}", 11, 20},
      {"0.5{ENTER}", 11, 20},
      {"{ENTER}", 11, 20},
      {"26{ENTER}", 11, 20},
      {"-3{ENTER}", 11, 20},
      {"25.4{ENTER}", 11, 20},
      {"AB{ENTER}{ENTER}", 21, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A script that runs out inside the list leaves the page at 11, so it is set back for each
    // case.
    st.page = 1;
    EXPECT_TRUE(list(c.keys).scriptEnded);
    expectListed(c.first, c.last);
    EXPECT_EQ(st.currentPart, 99);
    EXPECT_EQ(st.partInMemory, 0);
    EXPECT_EQ(st.page, 11);  // the selection form while the list is shown
  }
  EXPECT_EQ(screenText(2, 65, 12), "RETRIEVE    ");
  EXPECT_EQ(screenText(4, 2, 6), "Item #");
  EXPECT_EQ(screenText(4, 10, 7), "Part No");
  EXPECT_EQ(screenText(4, 34, 11), "Description");
  EXPECT_EQ(screenText(17, 3, 16), "Enter Selection:");
  EXPECT_EQ(screenText(17, 20, 5), std::string(4, '\xFE') + " ");  // four characters wide
}

TEST_F(PartListTest, RetrievesTheChosenEntry) {
  struct Case {
    std::string keys;
    int part;
    int fromEmpty;
  };
  // Halves go to the even number: 1.5 and 2.5 both give entry 2, and 3.5 gives 4. Entry 4 can also
  // be chosen while the page with 11 to 20 is shown.
  const Case cases[] = {
      {"2{ENTER}", 2, 0},       {"3.5{ENTER}", 4, 0}, {"2.5{ENTER}", 2, 0}, {"1.5{ENTER}", 2, 0},
      {"{PGDN}4{ENTER}", 4, 0}, {" 4{ENTER}", 4, 0},  {"7{ENTER}", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    st.resetVariables();
    useDataPath();
    st.page = 2;
    // A marker that tells the two outcomes apart: loading a part overwrites it with blanks, while
    // choosing the empty entry 7 leaves it.
    st.partDetail[3] = "KEPT";
    EXPECT_FALSE(list(c.keys).scriptEnded);
    EXPECT_EQ(st.currentPart, c.part);
    EXPECT_EQ(st.partInMemory, 1);
    EXPECT_EQ(st.partFromEmptyEntry, c.fromEmpty);
    EXPECT_EQ(st.partDetail[1], c.fromEmpty ? blanks(15) : text("P" + std::to_string(c.part), 15));
    EXPECT_EQ(st.partDetail[3], c.fromEmpty ? "KEPT" : blanks(15));
    EXPECT_EQ(st.page, 2);
  }
}

TEST_F(PartListTest, AsksBeforeUnsavedChangesAreLost) {
  st.unsavedChanges = 1;
  // The script runs out at the question, which leaves the prompt on the screen for the next two
  // checks.
  EXPECT_TRUE(list("2{ENTER}").scriptEnded);
  EXPECT_EQ(screenText(20, 2, 31), "Any Data Not Saved Will Be Lost");
  EXPECT_EQ(screenText(21, 2, 21), "Confirm  Y(Yes)/N(No)");
  // The x is neither Y nor N and is passed over; the question stays open until the N.
  EXPECT_FALSE(list("2{ENTER}xN").scriptEnded);
  EXPECT_EQ(st.currentPart, 99);
  EXPECT_EQ(st.partInMemory, 0);
  EXPECT_FALSE(list("2{ENTER}xY").scriptEnded);
  EXPECT_EQ(st.currentPart, 2);
  EXPECT_EQ(st.unsavedChanges, 1);  // loading does not change it
}

TEST_F(PartListTest, EscLeavesEverythingAsItWas) {
  st.page = 2;
  st.partInMemory = 1;
  st.partDetail[1] = "MINE";
  // The keys page through the list and type into the field before ESC, so the saved page number
  // has to survive all of that.
  EXPECT_FALSE(list("{PGDN}x{PGDN}{ESC}").scriptEnded);
  EXPECT_EQ(st.page, 2);
  EXPECT_EQ(st.currentPart, 99);
  EXPECT_EQ(st.partDetail[1], "MINE");
  EXPECT_FALSE(list("{ESC}", PartListMode::Delete).scriptEnded);
  EXPECT_EQ(dataFile("PA-LIB"), directoryOf(25, {7}));
}

TEST_F(PartListTest, DeletesTheChosenEntryAfterConfirmation) {
  EXPECT_TRUE(list("5{ENTER}", PartListMode::Delete).scriptEnded);
  EXPECT_EQ(screenText(2, 65, 12), "DELETE      ");
  EXPECT_EQ(screenText(20, 2, 21), "Confirm  Y(Yes)/N(No)");
  EXPECT_EQ(screenText(21, 2, 58), " (All Data Associated With Selected Part Will Be Deleted.)");
  // After N the directory and the part file must both still be there, as the Y below deletes for
  // good.
  EXPECT_FALSE(list("5{ENTER}N", PartListMode::Delete).scriptEnded);
  EXPECT_EQ(dataFile("PA-LIB"), directoryOf(25, {7}));
  EXPECT_TRUE(dataFileExists("PAP-5"));
  EXPECT_FALSE(list("4.5{ENTER}Y", PartListMode::Delete).scriptEnded);  // 4.5 is entry 4
  EXPECT_EQ(dataFile("PA-LIB"), directoryOf(25, {4, 7}));
  EXPECT_FALSE(dataFileExists("PAP-4"));
  // The deleted entry becomes the current part, in place of the 99 from SetUp.
  EXPECT_EQ(st.currentPart, 4);
}

TEST_F(PartListTest, EveryEntryOfALargeDirectoryCanBeChosen) {
  writeData("PA-LIB", directoryOf(1300));
  writeData("PAP-1234", partFileBytes({}));
  // 123 pages on from the first, the page starts with entry 1231, so 1234 is in the fourth row,
  // which is row 8.
  EXPECT_TRUE(list(repeat("{PGDN}", 123)).scriptEnded);
  EXPECT_EQ(screenText(8, 2, 8), text(" 1234 ", 8));
  // The list opens on its first page again, so the entry is reached by its number alone. Its four
  // digits fill the whole input field.
  EXPECT_FALSE(list("1234{ENTER}").scriptEnded);
  EXPECT_EQ(st.currentPart, 1234);
  EXPECT_EQ(st.partDetail[1], text("P1234", 15));
}

}  // namespace
}  // namespace defchart::testing

namespace defchart::testing {
namespace {

TEST_F(DataFilesTest, APageShowsNothingOfTheEntriesOnThePageBefore) {
  // 101 entries, entry 11 deleted: its row held part 1 and its description.
  writeData("PA-LIB", directoryOf(101, {11}));
  rt::useHeadlessConsole(rt, "{PGDN}");
  rt::runHeadless(rt, [&] { openPartList(st, PartListMode::Retrieve); });
  // All 75 columns are compared, so anything left of part 1's number or description in this row
  // would show.
  EXPECT_EQ(rt.screen.text(5, 2, 75), text(" 11     Empty", 75));
  // From entry 101 back to entry 1 on the first page.
  rt::useHeadlessConsole(rt, "{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}{PGDN}");
  // 101 entries make 11 pages: ten PGDN reach entry 101 in row 5, and the eleventh wraps around to
  // entry 1. Without clearing, the last digits of 101 would remain behind the 1.
  rt::runHeadless(rt, [&] { openPartList(st, PartListMode::Retrieve); });
  EXPECT_EQ(rt.screen.text(5, 2, 9), text(" 1      P", 9));
}

}  // namespace
}  // namespace defchart::testing
