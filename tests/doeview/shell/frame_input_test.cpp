// The frame of every screen and the single-line field editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doeview/shell/frame.h"
#include "doeview/shell/input.h"
#include "runtime/screen.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

// Checks drawing and editing against the character screen held by the runtime. One part draws a
// complete frame and reads single cells back, text as well as colours. The other feeds scripted
// keys to the field editor and compares the field state it leaves with the cells on the screen, so
// the two cannot drift apart.
class FrameAndInput : public DoeviewTest {};

TEST_F(FrameAndInput, FrameOfTheOptimalCombination) {
  st.block.header(headerText::experimentId) = "ID-THAT-IS-FAR-TOO-LONG-FOR-THE-FRAME";
  drawFrame(st, screen::optimalCombination);
  EXPECT_EQ(
      row(1), "╔" + [] {
        std::string s;
        for (int i = 0; i < 78; ++i) s += "═";
        return s;
      }() + "╗");
  EXPECT_EQ(row(3, 1, 1) + row(3, 80, 1), "╠╣");
  EXPECT_EQ(row(21, 1, 1) + row(21, 80, 1), "╠╣");
  EXPECT_EQ(row(24, 1, 2) + row(24, 80, 1), "╚═ ");
  EXPECT_EQ(row(12, 1, 1) + row(12, 52, 1) + row(12, 80, 1), "║║║");
  EXPECT_EQ(row(21, 52, 1), "═") << "the divider runs from row 4 to 20";
  EXPECT_EQ(row(2, 15, 19), "OPTIMAL COMBINATION");
  // Columns 55 to 79 hold 25 characters: "ID: " and the first 21 of the ID. Column 80 must still
  // be the frame.
  EXPECT_EQ(row(2, 55, 26), "ID: ID-THAT-IS-FAR-TOO-LO║") << "the ID stays inside the frame";
  EXPECT_EQ(row(22, 15, 17), "<PgUp> List Prev.");
  EXPECT_EQ(row(22, 50, 14), "<F10> Hardcopy");
  EXPECT_EQ(row(23, 15, 16), "<PgDn> List Next");
  EXPECT_EQ(row(23, 50, 10), "<Esc> Exit");
  const rt::Cell& title = rt.screen.at(2, 15);
  EXPECT_EQ(title.fg, 15);
  EXPECT_EQ(title.bg, 0);
  const rt::Cell& frame = rt.screen.at(1, 1);
  EXPECT_EQ(frame.fg, 10);
  EXPECT_EQ(frame.bg, 0);
  const rt::Cell& inside = rt.screen.at(10, 10);
  EXPECT_EQ(inside.fg, 15);
  EXPECT_EQ(inside.bg, 9);
  EXPECT_EQ(rt.screen.at(25, 40).bg, 0);
}

struct EditCase {
  const char* script;
  int width;
  char filter;
  std::string start;
  std::string text;  // as returned
  rt::Key last;
};

TEST_F(FrameAndInput, FieldEditor) {
  const std::string f(1, fillCharacter);
  // Typing overwrites and the cursor stops at both ends. In the last case WXYZ is cut to WX, then
  // x replaces the W, which gives XX. In the LEFT case the third LEFT stays on position 1, so the
  // 9 replaces the 1.
  const std::vector<EditCase> cases = {
      {"{ENTER}", 3, 'N', "", f + f + f, rt::keys::enter},
      {"12{ENTER}", 3, 'N', "", "12" + f, rt::keys::enter},
      {"1234{ENTER}", 3, 'N', "", "124", rt::keys::enter},  // the last position takes each later key
      {"12{LEFT}{LEFT}{LEFT}9{ESC}", 3, 'N', "", "92" + f, rt::keys::esc},
      {"1{RIGHT}{RIGHT}{RIGHT}5{ENTER}", 3, 'N', "", "1" + f + "5", rt::keys::enter},
      {"A{BS}b{F1}.{ENTER}", 3, 'N', "", "." + f + f, rt::keys::enter},
      {"ab~{ENTER}", 4, 'C', "", "AB~" + f, rt::keys::enter},
      {"x{ENTER}", 2, 'C', "WXYZ", "XX", rt::keys::enter},  // a longer text is cut to the field
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases share one state, so text and last key are reset before each.
    st.field = FieldState{};
    st.field.row = 8;
    st.field.column = 46;
    st.field.width = c.width;
    st.field.filter = c.filter;
    st.field.text = c.start;
    auto out = run(c.script, [&] { editField(st); });
    // The editor must return by itself on Enter or Esc, not because the script ran out of keys.
    EXPECT_FALSE(out.scriptEnded);
    EXPECT_EQ(st.field.text, c.text);
    EXPECT_EQ(st.field.lastKey, c.last);
    EXPECT_EQ(rt.screen.text(8, 46, c.width), c.text) << "returned as shown";
    EXPECT_EQ(rt.screen.scanStart, 0);
    EXPECT_EQ(rt.screen.scanEnd, 13);
  }
}

}  // namespace
}  // namespace doeview::testing
