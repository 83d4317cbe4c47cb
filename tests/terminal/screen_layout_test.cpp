// Where the screen goes in terminals of every size, and which of rows 24
// and 25 a terminal of 24 rows shows.
#include "runtime/terminal/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace {

using rt::terminal::composeFrame;
using rt::terminal::TerminalFrame;

// Code page 437 bytes at (row, col) of the screen, 1-based.
void put(rt::Runtime& rt, int row, int col, const std::string& bytes, std::uint8_t fg = 15, std::uint8_t bg = 1) {
  // The cast keeps bytes from 0x80 up as code page 437 values where char is signed. An empty
  // string writes no cell, so that row stays as the new Runtime has it.
  for (char ch : bytes) rt.screen.at(row, col++) = rt::Cell{static_cast<std::uint8_t>(ch), fg, bg};
}

// Rows count from 0 here, unlike in put. Each cell gives exactly one char, with '#' for a glyph
// beyond ASCII, so an offset in the string is also the column.
std::string line(const TerminalFrame& f, int row) {
  std::string s;
  for (int c = 0; c < f.cols; ++c) {
    char32_t g = f.at(row, c).glyph;
    s += g < 0x80 ? static_cast<char>(g) : '#';
  }
  return s;
}

// Takes at most 80 characters: with more, the unsigned subtraction wraps to a huge count and the
// string constructor throws.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

const std::string frameBottom = "\xc8" + std::string(78, '\xcd') + "\xbc";  // the frame's bottom line
const std::string frameSides = "\xba" + std::string(78, ' ') + "\xba";

TEST(ScreenLayout, ATerminalOf24RowsShowsRow24OrRow25OnItsLastLine) {
  struct Case {
    const char* what;
    std::string row24, row25;
    std::string lastLine;  // '#' for a frame character
  };
  const std::vector<Case> cases = {
      {"frame bottom, blank message line", frameBottom, "", padded("")},
      {"frame bottom, a message", frameBottom, " Esc  Exit", padded(" Esc  Exit")},
      {"a prompt, blank message line", "Enter Sample Size", "", padded("Enter Sample Size")},
      {"a prompt inside the frame", "\xba Confirm Y/N", "", padded("# Confirm Y/N")},
      {"both hold text: the message wins", "Enter Sample Size", "Data Disk is Full.", padded("Data Disk is Full.")},
      {"only the frame's sides", frameSides, "", padded("")},
      {"both blank", "", "", padded("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Runtime for each case, so that text from the case before cannot remain on rows 24 and
    // 25.
    rt::Runtime rt;
    put(rt, 23, 1, "row 23");
    put(rt, 24, 1, c.row24);
    put(rt, 25, 1, c.row25);
    TerminalFrame f = composeFrame(rt, 24, 80);
    ASSERT_EQ(f.rows, 24);
    EXPECT_EQ(line(f, 22), padded("row 23"));
    EXPECT_EQ(line(f, 23), c.lastLine);
  }
}

TEST(ScreenLayout, TheCursorOnRow24Or25IsOnTheSharedLine) {
  rt::Runtime rt;
  for (int row : {23, 24, 25}) {
    SCOPED_TRACE(row);
    rt.screen.row = row;
    rt.screen.col = 7;
    TerminalFrame f = composeFrame(rt, 24, 80);
    // Screen rows count from 1 and frame rows from 0: row 23 becomes 22, while 24 and 25 both
    // become 23.
    EXPECT_EQ(f.cursorRow, row == 23 ? 22 : 23);
    EXPECT_EQ(f.cursorCol, 6);
  }
}

TEST(ScreenLayout, ALargerTerminalCentresTheScreenOnBlack) {
  rt::Runtime rt;
  put(rt, 1, 1, "TOP");
  put(rt, 25, 80, "Z");
  rt.screen.row = 25;
  rt.screen.col = 80;
  // The margins are (31 - 25) / 2 = 3 rows and (100 - 80) / 2 = 10 columns, so screen cell (1, 1)
  // lands at (3, 10) and (25, 80) at (27, 89).
  TerminalFrame f = composeFrame(rt, 31, 100);
  EXPECT_EQ(line(f, 3).substr(10, 3), "TOP");
  EXPECT_EQ(line(f, 27).substr(89, 1), "Z");
  EXPECT_EQ(f.at(3, 10).bg, 1);
  EXPECT_EQ(f.at(3, 9).bg, 0);  // around the screen: black
  EXPECT_EQ(f.at(2, 10).bg, 0);
  EXPECT_EQ(f.cursorRow, 27);
  EXPECT_EQ(f.cursorCol, 89);
}

TEST(ScreenLayout, TheSmallestTerminalThatShowsTheScreen) {
  EXPECT_TRUE(rt::terminal::screenFits(24, 80));
  EXPECT_TRUE(rt::terminal::screenFits(25, 80));
  // 24 rows are enough because rows 24 and 25 can share a line; columns have no such sharing, so
  // 79 fail at any height.
  EXPECT_FALSE(rt::terminal::screenFits(23, 80));
  EXPECT_FALSE(rt::terminal::screenFits(60, 79));
  TerminalFrame notice = rt::terminal::tooSmallFrame(20, 70);
  EXPECT_NE(line(notice, 9).find("The window is too small."), std::string::npos);
  EXPECT_NE(line(notice, 11).find("80 columns by 24 rows."), std::string::npos);
  // Shape 0 hides the cursor.
  EXPECT_EQ(notice.cursorShape, 0);
}

}  // namespace
