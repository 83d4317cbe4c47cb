// Waiting for keys, the confirmation, the notices and the field moves.
#include "defchart/shell/prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defchart/shell/navigation.h"
#include "runtime/screen.h"
#include "screen_picture.h"
#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

// Shared set-up for the prompt tests. A Picture begins as blanks in 15 on 9, so blanking the
// screen the same way first lets a test describe just what the prompt itself adds.
class Prompts : public DefchartTest {
 protected:
  // A screen of blanks in the ordinary colours.
  void blankScreen() {
    // The colour goes first because clearing fills the cells with the colours then in force. In
    // the other order the blanks would keep the earlier colours and sameScreen would report them.
    rt::color(rt, 15, 9);
    rt::cls(rt);
  }
};

TEST_F(Prompts, WaitKeyUpperCasesLettersAndScanCodes) {
  // Upper-casing also reaches the second byte of an extended key. Ctrl+Left has scan code 115, the
  // letter s; taking 32 away gives 83, which is Del. Ctrl+Right goes from 116 to 84 in the same
  // way.
  const std::vector<std::pair<std::string, rt::Key>> cases = {
      {"a", "A"},
      {"Z", "Z"},
      {"1", "1"},
      {"{LBRACE}", "{"},
      {"{ESC}", rt::keys::esc},
      {"{F1}", rt::keys::f1},
      {"{HOME}", rt::keys::home},
      {"{CTRL+LEFT}", rt::keys::del},          // "s" comes back as "S"
      {"{CTRL+RIGHT}", rt::extendedKey('T')},  // "t" as "T" (Shift+F1)
  };
  for (const auto& [script, want] : cases) {
    SCOPED_TRACE(script);
    rt::Key got;
    run(script, [&] { got = waitKey(st); });
    EXPECT_EQ(rt::keyName(got), rt::keyName(want));
  }
}

TEST_F(Prompts, ConfirmYesNoTakesOnlyYAndNInEitherCase) {
  // The longer scripts put Esc, Enter, x and F10 before the answer. If one of them counted as an
  // answer, the call would return early and leave keys unread.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"y", true}, {"Y", true}, {"n", false}, {"{ESC}{ENTER}x{F10}N", false}, {"{ESC}{ENTER}x{F10}y", true}};
  for (const auto& [script, want] : cases) {
    SCOPED_TRACE(script);
    // Starting from the opposite answer makes the case fail if the call never delivers a result.
    bool got = !want;
    auto out = run(script, [&] { got = confirmYesNo(st); });
    EXPECT_FALSE(out.scriptEnded);
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(got, want);
  }
}

// The row and column say where the text must appear, which is not always what is passed to the
// call in show.
struct NoticeCase {
  const char* name;
  std::function<void(Defchart&)> show;
  int row, column;
  std::string text;
};

TEST_F(Prompts, NoticesAreWrittenWhereTheScreensAskAndEndTheLine) {
  // The confirmation is written one row below the row passed, so 15 gives row 16. For
  // showNothingInMemory the numbers are a column and a message kind: kinds 1 to 3 go to row 17 and
  // kind 4 to row 13.
  const std::vector<NoticeCase> cases = {
      {"confirmation", [](Defchart& s) { showConfirmPrompt(s, 15, 15); }, 16, 15, "Confirm  Y(Yes)/N(No)"},
      {"unsaved data", [](Defchart& s) { showUnsavedWarning(s, 20, 2); }, 20, 2, "Any Data Not Saved Will Be Lost"},
      {"no part", [](Defchart& s) { showNothingInMemory(s, 14, 1); }, 17, 14, "No Part in Memory. Any Key to Continue"},
      {"no study for the part", [](Defchart& s) { showNothingInMemory(s, 10, 2); }, 17, 10,
       "No Study in Memory for Current Part. Any Key to Continue"},
      {"no samples", [](Defchart& s) { showNothingInMemory(s, 10, 3); }, 17, 10,
       "Part does not have any Samples. Any Key to Continue"},
      {"no study", [](Defchart& s) { showNothingInMemory(s, 10, 4); }, 13, 10,
       "No Study in Memory.  Any Key to Continue"},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    blankScreen();
    c.show(st);
    Picture want;
    want.put(c.row, c.column, c.text, normal);
    // The whole screen is compared, so text that strays outside the notice fails as well.
    EXPECT_TRUE(sameScreen(rt.screen, want));
    EXPECT_EQ(rt.screen.row, c.row + 1);
    EXPECT_EQ(rt.screen.col, 1);
  }
}

TEST_F(Prompts, DirectoryFullBlanksItsAreaAndWaitsForF10) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    blankScreen();
    // The x's reach one row above and below the blanked area and past both its sides, so a blanked
    // area of the wrong size shows up at its edges.
    for (int r = 17; r <= 24; ++r) {
      rt::locate(rt, r, 1);
      rt::print(rt, std::string(60, 'x'));
    }
    // The call sets its argument to 0. The copy keeps the loop value for choosing the expected
    // sentence below.
    int k = kind;
    auto out = run("x{ENTER}{ESC}{F9}{F10}", [&] { showDirectoryFull(st, k); });
    EXPECT_FALSE(out.scriptEnded);
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(k, 0);
    Picture want;
    // Later puts overwrite earlier ones: first the x's, then the blanked block in columns 2 to 51,
    // then the three lines of text.
    for (int r = 17; r <= 24; ++r) want.put(r, 1, std::string(60, 'x'), normal);
    for (int r = 18; r <= 23; ++r) want.put(r, 2, std::string(50, ' '), normal);
    want.put(18, 3,
             kind == 1 ? "No more parts can be added to directory." : "No more studies can be added to directory.",
             normal);
    want.put(19, 3, "Start new data disk, or sub directory.", normal);
    want.put(20, 3, "<F10> to Continue", normal);
    EXPECT_TRUE(sameScreen(rt.screen, want));
  }
}

TEST_F(Prompts, BlankRowsWritesBlanksOnEveryRowOfTheRange) {
  blankScreen();
  for (int r = 1; r <= 6; ++r) {
    rt::locate(rt, r, 1);
    rt::print(rt, std::string(10, 'x'));
  }
  // A colour other than the background's proves that the blanks are really written, and in the
  // current colours.
  rt::color(rt, 10, 0);
  // The arguments are first row, last row, column and width: columns 3 to 7 of rows 2 to 4 go
  // blank and the x's around them stay.
  blankRows(st, 2, 4, 3, 5);
  Picture want;
  for (int r = 1; r <= 6; ++r) want.put(r, 1, std::string(10, 'x'), normal);
  for (int r = 2; r <= 4; ++r) want.put(r, 3, std::string(5, ' '), highlight);
  EXPECT_TRUE(sameScreen(rt.screen, want));
}

struct MoveCase {
  int screenCode, fieldCount, linesOnPage;
  int field, line;
  int nextField, nextLine;          // after nextField
  int previousField, previousLine;  // after previousField
};

TEST_F(Prompts, FieldMovesRunOverLinesOnlyOnTheSampleList) {
  const std::vector<MoveCase> cases = {
      {1, 10, 10, 3, 1, 4, 1, 2, 1},    {1, 10, 10, 10, 1, 10, 1, 9, 1},  // the last field stays last
      {1, 10, 10, 1, 1, 2, 1, 1, 1},                                      // the first stays first
      {4, 20, 10, 20, 5, 20, 5, 19, 5}, {2, 2, 10, 1, 3, 2, 3, 1, 3},
      {3, 3, 10, 3, 1, 1, 2, 2, 1},  // on to the next line
      {3, 3, 10, 1, 4, 2, 4, 3, 3},  // back to the last field of the line above
      {3, 3, 4, 3, 4, 3, 4, 2, 4},   // the last line of the page stays
      {3, 3, 10, 1, 1, 2, 1, 1, 1},  // the first line stays
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "screen " << c.screenCode << " field " << c.field << " line " << c.line);
    st.screenCode = c.screenCode;
    st.fieldCount = c.fieldCount;
    st.linesOnPage = c.linesOnPage;
    st.currentField = c.field;
    st.currentLine = c.line;
    nextField(st);
    EXPECT_EQ(st.currentField, c.nextField);
    EXPECT_EQ(st.currentLine, c.nextLine);
    // nextField has changed the position, so it is set again to give both moves the same starting
    // point.
    st.currentField = c.field;
    st.currentLine = c.line;
    previousField(st);
    EXPECT_EQ(st.currentField, c.previousField);
    EXPECT_EQ(st.currentLine, c.previousLine);
  }
}

TEST_F(Prompts, EnterMovesOnAndEscLeavesTheEditingLoop) {
  st.screenCode = 1;
  st.fieldCount = 5;
  st.currentField = 2;
  // The result tells the editing loop whether to stop: Enter moves to the next field and returns
  // false, Esc returns true and leaves the field as it is.
  st.edit.key = rt::keys::enter;
  EXPECT_FALSE(handleEnterOrEsc(st));
  EXPECT_EQ(st.currentField, 3);
  st.edit.key = rt::keys::esc;
  EXPECT_TRUE(handleEnterOrEsc(st));
  EXPECT_EQ(st.currentField, 3);
}

}  // namespace
}  // namespace defchart::testing
