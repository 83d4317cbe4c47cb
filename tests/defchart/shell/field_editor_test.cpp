// The line editor: key scripts against the text, the field on the screen,
// the cursor and the key that ended the edit.
#include "defchart/shell/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

// The place of the field is the same for every case. The cursor is expected at fieldColumn plus
// the offset, so an offset of 2 means screen column 12.
constexpr int fieldRow = 5;
constexpr int fieldColumn = 10;

// One edit from start to end. The text returned and the field shown are held apart because they
// can differ: fill characters appear only on the screen, and a lower-case text that was passed in
// stays lower-case there.
struct EditCase {
  const char* name;
  std::string text;
  int maxLength;
  std::string inputClass;
  std::string exitKeys;
  std::string script;
  std::string result;  // the text returned
  std::string shown;   // the field on the screen afterwards (UTF-8, ■ the fill character)
  int pos;             // cursor offset afterwards
  rt::Key key;         // the key that ended the edit
};

// st.edit carries both the request and the answer: editField reads the place, text and limits from
// it and leaves the new text and the ending key there.
class FieldEditor : public DefchartTest {
 protected:
  void prepare(const std::string& text, int maxLength, const std::string& inputClass, const std::string& exitKeys) {
    st.edit.row = fieldRow;
    st.edit.column = fieldColumn;
    st.edit.text = text;
    st.edit.maxLength = maxLength;
    st.edit.inputClass = inputClass;
    st.edit.exitKeys = exitKeys;
    // Cleared so that a key left by the case before cannot pass for the one that ended this edit.
    st.edit.key.clear();
  }
};

TEST_F(FieldEditor, KeyScripts) {
  const rt::Key enter = rt::keys::enter;
  // The offset counts from 0 at the first character. In the second case End moves to 2, x appends
  // and gives ABX, Home goes back to 0, and z overwrites the A: ZBX with the cursor at 1. In the
  // numbers case a and b are dropped, leaving 1-+. until the plus typed after Home replaces the 1.
  // With the trailing blanks the field is already full at five, so x is refused at 5; two steps
  // left lead to 3, where y replaces a blank and the cursor ends at 4.
  const std::vector<EditCase> cases = {
      {"text followed by fill characters", "AB", 15, "C", "", "{ENTER}", "AB", "AB■■■■■■■■■■■■■", 0, enter},
      {"typing after the end appends, after Home it overwrites", "AB", 15, "C", "", "{END}x{HOME}z{ENTER}", "ZBX",
       "ZBX■■■■■■■■■■■■", 1, enter},
      {"Ins puts a blank under the cursor", "ABX", 15, "C", "", "{RIGHT}{INS}{ENTER}", "A BX", "A BX■■■■■■■■■■■", 1,
       enter},
      {"typing after Ins fills the blank", "ABX", 15, "C", "", "{RIGHT}{INS}z{ENTER}", "AZBX", "AZBX■■■■■■■■■■■", 2,
       enter},
      {"Ins on a full field does nothing", "ABC", 3, "C", "", "{RIGHT}{INS}{ENTER}", "ABC", "ABC", 1, enter},
      {"Backspace at the first position does nothing", "AB", 5, "C", "", "{BS}{ENTER}", "AB", "AB■■■", 0, enter},
      {"Backspace removes the character before the cursor", "ABC", 5, "C", "", "{RIGHT}{RIGHT}{BS}{ENTER}", "AC",
       "AC■■■", 1, enter},
      {"Del after the last character does nothing", "AB", 5, "C", "", "{END}{DEL}{ENTER}", "AB", "AB■■■", 2, enter},
      {"Del removes the character under the cursor", "ABC", 5, "C", "", "{RIGHT}{DEL}{ENTER}", "AC", "AC■■■", 1, enter},
      {"Left stops at the first position, Right at the end of the text", "AB", 5, "C", "",
       "{LEFT}{RIGHT}{RIGHT}{RIGHT}{ENTER}", "AB", "AB■■■", 2, enter},
      {"a full field takes nothing after its end", "ABC", 3, "C", "", "{END}x{ENTER}", "ABC", "ABC", 3, enter},
      {"the last character of a full field can be overtyped", "ABC", 3, "C", "", "{END}{LEFT}z{ENTER}", "ABZ", "ABZ", 3,
       enter},
      {"numbers: letters are ignored, signs and point go anywhere", "", 6, "N", "", "a1-b+.{HOME}+{ENTER}", "+-+.",
       "+-+.■■", 1, enter},
      {"any character from blank to tilde, upper-cased as typed", "", 10, "C", "", "a b~{TAB}{ENTER}", "A B~",
       "A B~■■■■■■", 4, enter},
      {"another input class takes no characters", "AB", 5, "X", "", "cd1{ENTER}", "AB", "AB■■■", 0, enter},
      {"Esc ends the edit and keeps what was typed", "", 5, "C", "", "ab{ESC}", "AB", "AB■■■", 2, rt::keys::esc},
      {"an exit key ends the edit", "AB", 5, "C", "IQ", "c{PGDN}", "CB", "CB■■■", 1, rt::keys::pgDn},
      {"an extended key not listed is ignored", "AB", 5, "C", "IQ", "{F10}{UP}{PGUP}", "AB", "AB■■■", 0,
       rt::keys::pgUp},
      {"cursor keys edit even when listed as exit keys", "AB", 5, "C", "KMGO", "{RIGHT}{ENTER}", "AB", "AB■■■", 1,
       enter},
      {"Ctrl+Left ends the edit as its own key", "AB", 5, "C", "st", "{CTRL+LEFT}", "AB", "AB■■■", 0,
       rt::keys::ctrlLeft},
      {"trailing blanks count towards the width and can be crossed", "AB   ", 5, "C", "", "{END}x{LEFT}{LEFT}y{ENTER}",
       "AB Y ", "AB Y ", 4, enter},
      {"a text given in lower case comes back upper-cased", "abc", 5, "C", "", "{ENTER}", "ABC", "abc■■", 0, enter},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A field drawn by the case before, perhaps a wider one, must not remain on the screen.
    rt::cls(rt);
    prepare(c.text, c.maxLength, c.inputClass, c.exitKeys);
    auto out = run(c.script, [&] { editField(st); });
    EXPECT_FALSE(out.scriptEnded) << "the edit did not end";
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(st.edit.text, c.result);
    // The field is read over its full width, so a missing or surplus fill character fails the
    // case.
    EXPECT_EQ(row(fieldRow, fieldColumn, c.maxLength), c.shown);
    EXPECT_EQ(rt.screen.row, fieldRow);
    EXPECT_EQ(rt.screen.col, fieldColumn + c.pos);
    // Key names are compared instead of the raw keys, so that a failure can be read.
    EXPECT_EQ(rt::keyName(st.edit.key), rt::keyName(c.key));
  }
}

TEST_F(FieldEditor, ShowsABlockCursorFromScanLineZeroToThirteen) {
  prepare("AB", 5, "C", "");
  rt::locate(rt, 1, 1, false, 6, 7);
  run("{RIGHT}{ENTER}", [&] { editField(st); });
  EXPECT_TRUE(rt.screen.cursorVisible);
  EXPECT_EQ(rt.screen.scanStart, 0);
  EXPECT_EQ(rt.screen.scanEnd, 13);
}

// The width is a minimum and never cuts: AB in 15 gets 13 fill characters, while ABCD in 3 comes
// back whole. The fill character is a single CP437 byte, so padded results are converted to UTF-8
// before they are compared with the literals.
TEST_F(FieldEditor, PadFieldFillsTheWidth) {
  EXPECT_EQ(rt::utf8FromCp437(padField(st, "AB", 15)), "AB■■■■■■■■■■■■■");
  EXPECT_EQ(padField(st, "ABC", 3), "ABC");
  EXPECT_EQ(padField(st, "ABCD", 3), "ABCD");
  EXPECT_EQ(rt::utf8FromCp437(padField(st, "", 2)), "■■");
}

// The waits of the console while the editor waits for keys: the time limit
// of each and the character under the cursor at that moment.
struct Wait {
  // Above zero the wait ends after that time, below zero it lasts until a key comes. Zero is a
  // mere poll and is not recorded.
  int timeoutMs;
  std::string under;
};

// Watches the cursor by wrapping the console's key wait, the moment at which the editor has
// finished drawing and the screen shows what a user would see.
class BlinkingCursor : public FieldEditor {
 protected:
  std::vector<Wait> waits;
  void recordWaits() {
    // The hook in place is copied before it is replaced, because the new one must still call it:
    // it answers the waits, and without it the script's keys would not arrive. For the same reason
    // recordWaits() is called inside the run and before editField.
    auto inner = rt.console.keyWaiting;
    rt.console.keyWaiting = [this, inner](rt::Runtime& r, int timeoutMs) {
      if (timeoutMs != 0)
        waits.push_back({timeoutMs, rt::utf8FromCp437(r.screen.text(r.screen.row, r.screen.col - 1, 1))});
      return inner(r, timeoutMs);
    };
  }
};

// The index runs on over a, b and Enter without starting again, so the waits must come in whole
// pairs: a key taken while the block still stood would put two blocks side by side and fail the
// parity check. At the end the cell under the cursor holds a blank, not the fill character, hence
// "AB ■■" and not "AB■■■".
TEST_F(BlinkingCursor, DisplayTypeHBlinksABlockPacedByTimedWaits) {
  st.config.displayType = "H";
  prepare("", 5, "C", "");
  run("ab{ENTER}", [&] {
    recordWaits();
    editField(st);
  });
  EXPECT_EQ(st.edit.text, "AB");
  ASSERT_FALSE(waits.empty());
  for (std::size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(waits[i].timeoutMs, 0);  // never a wait without a time limit
    // The block, then the character of the text (a blank at its end).
    EXPECT_EQ(waits[i].under, i % 2 == 0 ? "█" : " ");
  }
  // No block is left behind.
  EXPECT_EQ(row(fieldRow, fieldColumn, 5), "AB ■■");
}

TEST_F(BlinkingCursor, BlinksOverTheCharacterUnderTheCursor) {
  st.config.displayType = "H";
  prepare("XY", 5, "C", "");
  run("{ENTER}", [&] {
    recordWaits();
    editField(st);
  });
  // ASSERT stops the test here if there were too few waits, before waits[1] is read.
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[0].under, "█");
  EXPECT_EQ(waits[1].under, "X");
  EXPECT_EQ(row(fieldRow, fieldColumn, 5), "XY■■■");
}

TEST_F(BlinkingCursor, OtherDisplayTypesSleepUntilAKeyComes) {
  for (const char* type : {"C", "M", ""}) {
    SCOPED_TRACE(type);
    // The list belongs to the fixture, so without this the waits of the previous display type
    // would be counted again.
    waits.clear();
    st.config.displayType = type;
    prepare("", 5, "C", "");
    run("ab{ENTER}", [&] {
      recordWaits();
      editField(st);
    });
    EXPECT_EQ(st.edit.text, "AB");
    ASSERT_FALSE(waits.empty());
    // A single timed wait would mean that the editor wakes up without a key.
    for (const Wait& w : waits) EXPECT_LT(w.timeoutMs, 0);
    EXPECT_EQ(row(fieldRow, fieldColumn, 5), "AB■■■");
  }
}

}  // namespace
}  // namespace defchart::testing
