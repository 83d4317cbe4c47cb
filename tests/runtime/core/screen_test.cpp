/*
 * Checks the 25 by 80 text screen through the calls that change it and then reads its cells back.
 * locate and color set the cursor and colours that print uses, and cls fills the screen with the
 * current colours. The wrap after column 80 is held back until more is written, which decides when
 * row 25 scrolls. The last test converts text between UTF-8 and code page 437.
 */
#include "runtime/screen.h"

#include <gtest/gtest.h>

#include "runtime/cp437.h"
#include "runtime/runtime.h"

namespace {

TEST(Screen, WritesAtTheCursorInTheCurrentColours) {
  rt::Runtime rt;
  rt::color(rt, 15, 9);
  rt::cls(rt);
  rt::locate(rt, 3, 79);
  rt::color(rt, 10, 0);
  // A and B take columns 79 and 80, and C goes to column 1 of row 4.
  rt::print(rt, "ABC");
  EXPECT_EQ(rt.screen.text(3, 79), "AB");
  EXPECT_EQ(rt.screen.text(4, 1, 1), "C");  // wrapped to the next row
  EXPECT_EQ(rt.screen.at(3, 79), (rt::Cell{'A', 10, 0}));
  EXPECT_EQ(rt.screen.at(3, 78), (rt::Cell{' ', 15, 9}));  // cleared in the colours of cls
}

TEST(Screen, TheLastCellOfRow25DoesNotScrollUntilMoreIsWritten) {
  rt::Runtime rt;
  rt::locate(rt, 1, 1);
  rt::print(rt, "TOP");
  rt::locate(rt, 25, 1);
  rt::print(rt, std::string(80, '-'));
  EXPECT_EQ(rt.screen.text(1, 1, 3), "TOP");
  EXPECT_EQ(rt.screen.text(25), std::string(80, '-'));
  rt::print(rt, "X");  // now it wraps and scrolls
  EXPECT_EQ(rt.screen.text(24), std::string(80, '-'));
  EXPECT_EQ(rt.screen.text(25, 1, 2), "X ");
}

TEST(Screen, EndingTheLineOnRow25Scrolls) {
  rt::Runtime rt;
  rt::locate(rt, 2, 1);
  rt::print(rt, "SECOND");
  rt::locate(rt, 25, 5);
  rt::printLine(rt, "END");
  EXPECT_EQ(rt.screen.text(1, 1, 6), "SECOND");
  EXPECT_EQ(rt.screen.text(24, 5, 3), "END");
  EXPECT_EQ(rt.screen.row, 25);
  EXPECT_EQ(rt.screen.col, 1);
}

// A row written to its last column waits to wrap: a line end then moves one
// row down (no empty row), and on row 25 scrolls once.
TEST(Screen, ALineEndAfterAFullRowStartsOnlyOneNewRow) {
  for (int row : {10, 25}) {
    rt::Runtime rt;
    rt::locate(rt, 1, 1);
    rt::print(rt, "TOP");
    rt::locate(rt, row, 1);
    rt::printLine(rt, std::string(80, '='));
    rt::print(rt, "NEXT");
    // For row 10 nothing scrolls and NEXT lands on row 11. For row 25 one scroll moves the full
    // row to 24, puts NEXT on 25 and pushes TOP off the screen.
    const int written = row == 25 ? 24 : row;  // where the full row is now
    EXPECT_EQ(rt.screen.text(written), std::string(80, '=')) << row;
    EXPECT_EQ(rt.screen.text(written + 1, 1, 5), "NEXT ") << row;
    EXPECT_EQ(rt.screen.text(1, 1, 3), row == 25 ? "   " : "TOP") << row;
  }
}

TEST(Screen, TabMovesToTheColumnOrToTheNextRow) {
  rt::Runtime rt;
  rt::locate(rt, 5, 2);
  rt::print(rt, "PART #: ");
  rt::tab(rt, 30);
  rt::print(rt, "D");
  // The 8 characters from column 2 leave the cursor at column 10, and the tab takes it to 30, so
  // the text from 2 to 30 is 29 long.
  EXPECT_EQ(rt.screen.text(5, 2, 29), "PART #:                     D");
  // The cursor is at column 31, already past 10, so the tab goes to the next row.
  rt::tab(rt, 10);
  EXPECT_EQ(rt.screen.row, 6);
  EXPECT_EQ(rt.screen.col, 10);
}

TEST(Screen, LocateLeavesUnchangedValuesAlone) {
  rt::Runtime rt;
  rt::locate(rt, 7, 9, true, 0, 13);
  rt::locate(rt, rt::unchanged, 20);
  EXPECT_EQ(rt.screen.row, 7);
  EXPECT_EQ(rt.screen.col, 20);
  EXPECT_TRUE(rt.screen.cursorVisible);
  EXPECT_EQ(rt.screen.scanEnd, 13);
}

TEST(Cp437, BoxCharactersRoundTripThroughUtf8) {
  std::string cp = rt::cp437FromUtf8("╔═╗║╚╝╠╣■█►◄↑↓ü");
  // Each character becomes one byte, although it takes two or three in UTF-8.
  ASSERT_EQ(cp.size(), 15u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 201);
  EXPECT_EQ(static_cast<unsigned char>(cp[1]), 205);
  EXPECT_EQ(static_cast<unsigned char>(cp[5]), 188);
  EXPECT_EQ(static_cast<unsigned char>(cp[8]), 254);
  EXPECT_EQ(static_cast<unsigned char>(cp[10]), 16);
  EXPECT_EQ(static_cast<unsigned char>(cp[12]), 24);
  EXPECT_EQ(rt::utf8FromCp437(cp), "╔═╗║╚╝╠╣■█►◄↑↓ü");
  // The euro sign is not in code page 437, and its three bytes give a single question mark.
  EXPECT_EQ(rt::cp437FromUtf8("€"), "?");
}

}  // namespace
