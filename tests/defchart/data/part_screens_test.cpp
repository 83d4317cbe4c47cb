// The part detail page and the category pages, driven by key scripts.
#include "defchart/data/part_screens.h"

#include <gtest/gtest.h>

#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

// Runs the part pages on key scripts and checks the state st and the text left on the screen. A
// script without Esc runs out while a page still waits for a key, so scriptEnded is true and page,
// field and screen are as the last key left them. filled gives the look of a field whose held text
// is shorter than its width: the rest shows as byte FE, while blanks held in the text show as
// blanks. Its text must not be longer than width, or the subtraction wraps round.
std::string filled(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), '\xFE'); }
class PartScreensTest : public DataFilesTest {
 protected:
  // A part as retrieved: texts with their trailing blanks.
  void retrievedPart() {
    st.partInMemory = 1;
    st.partDetail[1] = text("AX-1", 15);
    st.partDetail[2] = text("BRACKET", 15);
    st.partDetail[3] = text("COLOUR", 15);
    st.partDetail[9] = text("", 30);
    st.partDetail[10] = "20";
    st.categoryNames[0] = "5";
    st.categoryNames[1] = text("DENT", 15);
  }
  rt::RunOutcome screens(std::string_view script) {
    return run(script, [&] { runPartScreens(st); });
  }
  std::string screenText(int r, int c, int width) const { return rt.screen.text(r, c, width); }
};

TEST_F(PartScreensTest, PagingFollowsTheReservedCount) {
  struct Case {
    const char* reserved;
    int startPage;
    std::string keys;
    int page;
  };
  // Page 1 is the detail page and each further page takes 20 names, so the last page is 1 +
  // reserved / 20: 1 for 0, 3 for 40, 5 for 80. Keys past either end leave the page where it is,
  // and an empty count allows no step forward from page 2.
  const Case cases[] = {
      {"0", 1, "{PGDN}", 1},
      {"20", 1, "{PGDN}{PGDN}", 2},
      {"30", 1, "{PGDN}{PGDN}", 2},  // 30 / 20 = 1.5: refused only when saved
      {"40", 1, "{PGDN}{PGDN}{PGDN}", 3},
      {"80", 1, repeat("{PGDN}", 5), 5},
      {"80", 2, repeat("{PGDN}", 3) + repeat("{PGUP}", 5), 1},
      {"", 2, "{PGDN}", 2},
      {"100", 1, repeat("{PGDN}", 6), 5},  // a count read from a damaged file: no page past the names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("reserved ") + c.reserved + ", keys " + c.keys);
    st.partDetail[10] = c.reserved;
    st.page = c.startPage;
    EXPECT_TRUE(screens(c.keys).scriptEnded);
    EXPECT_EQ(st.page, c.page);
    EXPECT_EQ(st.currentField, c.page >= 3 ? 2 : 1);  // the count is on page 2 only
    if (c.page > 1) {
      // Page 3 begins with name 21. Names run two to a row from row 6, so row 15 on the left holds
      // the nineteenth of the page, here 39.
      int first = 20 * (c.page - 2) + 1;
      std::string label = std::to_string(first + 18) + ": ";
      if (label.size() < 4) label = " " + label;
      EXPECT_EQ(screenText(15, 2, 4), label);
      EXPECT_EQ(screenText(4, 30, 14 + static_cast<int>(std::string(c.reserved).size())),
                std::string("(# Reserved: ") + c.reserved + ")");
    }
  }
}

TEST_F(PartScreensTest, TheDetailPageShowsTheTextsAsHeld) {
  retrievedPart();
  EXPECT_TRUE(screens("").scriptEnded);
  // Showing the page is enough to set this; no key was pressed.
  EXPECT_EQ(st.unsavedChanges, 1);
  EXPECT_EQ(st.fieldCount, 9);
  EXPECT_EQ(screenText(4, 2, 13), "Part #:      ");
  EXPECT_EQ(screenText(4, 17, 15), text("AX-1", 15));
  EXPECT_EQ(screenText(4, 38, 17), "Part Description:");
  EXPECT_EQ(screenText(6, 2, 14), "Title Field 1:");
  EXPECT_EQ(screenText(7, 2, 14), "Title Field 2:");
  EXPECT_EQ(screenText(8, 2, 14), "Title Field 3:");
  // Slot 5 was not filled, so the field is all filler, unlike the comment below, which holds 30
  // blanks.
  EXPECT_EQ(screenText(7, 17, 15), filled("", 15));
  EXPECT_EQ(screenText(6, 38, 8), "Content:");
  EXPECT_EQ(screenText(11, 2, 8), "Comment:");
  EXPECT_EQ(screenText(11, 17, 31), text("", 30) + " ");
  EXPECT_EQ(screenText(13, 2, 20), "Reserved Categories:");
  EXPECT_EQ(screenText(13, 23, 2), "20");
  EXPECT_EQ(screenText(14, 2, 31), "(Valid Amounts are: 0,20,40,80)");
  EXPECT_EQ(screenText(20, 56, 13), "<F1> Template");
}

TEST_F(PartScreensTest, ACategoryPageShowsTwentyNames) {
  retrievedPart();
  st.page = 2;
  st.categoryNames[20] = "LAST";
  EXPECT_TRUE(screens("").scriptEnded);
  // Field 1 is the count and fields 2 to 21 are the 20 names, so name n of a page is field n + 1.
  EXPECT_EQ(st.fieldCount, 21);
  EXPECT_EQ(screenText(4, 2, 16), "# of CATEGORIES:");
  EXPECT_EQ(screenText(4, 20, 2), filled("5", 2));
  EXPECT_EQ(screenText(4, 30, 16), "(# Reserved: 20)");
  EXPECT_EQ(screenText(6, 2, 4), " 1: ");
  EXPECT_EQ(screenText(6, 10, 15), text("DENT", 15));
  EXPECT_EQ(screenText(6, 42, 4), " 2: ");
  EXPECT_EQ(screenText(6, 50, 15), filled("", 15));
  EXPECT_EQ(screenText(15, 42, 4), "20: ");
  EXPECT_EQ(screenText(15, 50, 15), filled("LAST", 15));
}

TEST_F(PartScreensTest, TheFieldsKeysReach) {
  struct Case {
    const char* what;
    bool retrieved;
    int page;
    std::string keys;
    int field;  // where the cursor ends
  };
  const Case cases[] = {
      {"new part: the reserved field is the last", false, 1, repeat("{ENTER}", 12), 10},
      {"retrieved part: Enter on the comment stays there", true, 1, repeat("{ENTER}", 12), 9},
      {"Ctrl+Right and Ctrl+Left", false, 1, "{CTRL+RIGHT}{CTRL+RIGHT}{CTRL+LEFT}", 2},
      {"Ctrl+Left on the first field stays", false, 1, "{CTRL+LEFT}", 1},
      {"Up, Down and cursor keys do not move", false, 1, "{ENTER}{UP}{DOWN}{HOME}{END}", 2},
      {"page 2 starts on the count", true, 2, "", 1},
      {"page 2 ends on name 20", true, 2, repeat("{ENTER}", 25), 21},
      {"page 3: the count is not reachable", false, 3, "{CTRL+LEFT}{CTRL+LEFT}", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A part still marked as retrieved from the case before would lose its reserved field in the
    // next one, so the state starts afresh.
    st.resetVariables();
    useDataPath();
    if (c.retrieved) retrievedPart();
    st.partDetail[10] = "80";
    st.page = c.page;
    EXPECT_TRUE(screens(c.keys).scriptEnded);
    EXPECT_EQ(st.currentField, c.field);
  }
  // What the keys typed went into the right entries.
  st.resetVariables();
  useDataPath();
  st.partDetail[10] = "80";
  st.page = 2;
  // 7 goes to the count and dent to name 1. PgDn lands on the first name of page 3, where
  // Ctrl+Left has nowhere to go, so crack becomes name 21. Two PgUp reach the detail page, Enter
  // moves to the description for x, eight more Enters reach field 10, and 4y overwrites both
  // digits of 80.
  EXPECT_FALSE(
      screens("7{ENTER}dent{ENTER}{PGDN}{CTRL+LEFT}crack{ENTER}{PGUP}{PGUP}{ENTER}x" + repeat("{ENTER}", 8) + "4y{ESC}")
          .scriptEnded);
  EXPECT_EQ(st.categoryNames[0], "7");
  EXPECT_EQ(st.categoryNames[1], "DENT");
  EXPECT_EQ(st.categoryNames[21], "CRACK");
  EXPECT_EQ(st.partDetail[2], "X");
  EXPECT_EQ(st.partDetail[10], "4Y");                     // Esc keeps what was typed
  EXPECT_EQ(screenText(4, 2, 13), std::string(13, ' '));  // cleared on the way out
}

TEST_F(PartScreensTest, TemplateMakesARetrievedPartNew) {
  retrievedPart();
  EXPECT_TRUE(screens("{F1}").scriptEnded);
  EXPECT_EQ(st.partInMemory, 0);
  EXPECT_EQ(screenText(2, 65, 4), "NEW ");
  EXPECT_EQ(cell(2, 65).fg, 15);
  EXPECT_EQ(cell(2, 65).bg, 0);

  // Still out of reach until the page is drawn again; F1 is not taken twice.
  retrievedPart();
  EXPECT_TRUE(screens("{F1}" + repeat("{ENTER}", 10) + "{F1}").scriptEnded);
  EXPECT_EQ(st.currentField, 9);
  retrievedPart();
  // Turning the page away and back redraws it with the reserved field as number 10; nine Enters go
  // there from field 1, and 40 replaces the 20.
  EXPECT_TRUE(screens("{F1}{PGDN}{PGUP}" + repeat("{ENTER}", 9) + "40{ENTER}").scriptEnded);
  EXPECT_EQ(st.currentField, 10);
  EXPECT_EQ(st.partDetail[10], "40");
  EXPECT_EQ(screenText(20, 56, 13), std::string(13, ' '));
}

TEST_F(PartScreensTest, TheContentLabelShowsTheTitleFieldsName) {
  struct Case {
    const char* name;  // title field 1 as held before the keys
    std::string keys;
    std::string label;  // row 6 from column 38, 16 wide
  };
  // Three Enters go from field 1 to field 4, and leaving field 3 rewrites the label from its text
  // plus a colon. Blanks held in the name count, so COLOUR padded to 15 has its colon in column 16
  // of the label; an empty or blank name gives the general label instead.
  const Case cases[] = {
      {"", "{ENTER}{ENTER}colour{ENTER}", "COLOUR:         "},
      {"", "{ENTER}{ENTER}{ENTER}", "Content:        "},
      {"               ", "{ENTER}{ENTER}{ENTER}", "Content:        "},
      {"SHIFT", "{ENTER}{ENTER}{ENTER}", "SHIFT:          "},
      {"COLOUR         ", "{ENTER}{ENTER}{ENTER}", "COLOUR         :"},
      {"ABCDEFGHIJKLMNO", "{ENTER}{ENTER}{ENTER}", "ABCDEFGHIJKLMNO:"},
      // A name of 15 erased again: no colon of it stays behind.
      {"ABCDEFGHIJKLMNO",
       "{ENTER}{ENTER}{ENTER}{CTRL+LEFT}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{ENTER}",
       "Content:        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.name + "' " + c.keys);
    st.partDetail[3] = c.name;
    EXPECT_TRUE(screens(c.keys).scriptEnded);
    EXPECT_EQ(st.currentField, 4);
    EXPECT_EQ(screenText(6, 38, 16), c.label);
  }
}

}  // namespace
}  // namespace defchart::testing
