// The bytes sent to the terminal for each update, on a terminal described
// with readable stand-ins for its control sequences.
#include "runtime/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/cp437.h"

namespace {

using rt::terminal::Shown;
using rt::terminal::TerminalCaps;
using rt::terminal::TerminalFrame;
using rt::terminal::TerminalShows;
using rt::terminal::updateTerminal;

TerminalCaps readableCaps() {
  TerminalCaps c;
  c.cup = "[%p1%d,%p2%d]";
  c.clear = "[CLR]";
  c.sgr0 = "[0]";
  c.bold = "[BOLD]";
  c.blink = "[BLINK]";
  c.rev = "[REV]";
  c.setaf = "[F%p1%d]";
  c.setab = "[B%p1%d]";
  c.civis = "[HIDE]";
  c.cnorm = "[SHOW]";
  c.cvvis = "[BIG]";
  c.colours = 256;
  c.autoMargins = true;
  c.newlineGlitch = true;
  c.backColourErase = true;
  return c;
}

// A frame of black spaces with the cursor shown at (0, 0).
TerminalFrame blankFrame(int rows, int cols) {
  TerminalFrame f(rows, cols);
  f.cursorShape = 1;
  return f;
}

void write(TerminalFrame& f, int r, int c, const std::string& text, std::uint8_t fg = 15, std::uint8_t bg = 1) {
  for (char ch : text) f.at(r, c++) = Shown{static_cast<char32_t>(ch), fg, bg};
}

TEST(ScreenWriter, TheFirstPictureClearsInBlackAndWritesWhatIsNotBlack) {
  TerminalCaps caps = readableCaps();
  TerminalShows shows;
  TerminalFrame f = blankFrame(2, 4);
  write(f, 0, 0, "AB");  // white (PC 15) on blue (PC 1, the terminal's 4)
  f.cursorCol = 2;
  EXPECT_EQ(updateTerminal(caps, shows, f), "[0][F7][B0][CLR][F15][B4]AB[SHOW]");

  // Without background colour erase, what clearing leaves is not known:
  // every cell is written.
  caps.backColourErase = false;
  TerminalShows fresh;
  EXPECT_EQ(updateTerminal(caps, fresh, f), "[0][F7][B0][CLR][F15][B4]AB[F7][B0]  [1,0]    [0,2][SHOW]");
}

TEST(ScreenWriter, LaterUpdatesSendOnlyTheCellsThatChanged) {
  TerminalCaps caps = readableCaps();
  TerminalShows shows;
  TerminalFrame f = blankFrame(3, 10);
  write(f, 0, 0, "NAME");
  f.cursorCol = 4;
  updateTerminal(caps, shows, f);
  EXPECT_EQ(updateTerminal(caps, shows, f), "");  // nothing changed

  // Typing at the cursor in the pen already set: the character alone.
  write(f, 0, 4, "X");
  f.cursorCol = 5;
  EXPECT_EQ(updateTerminal(caps, shows, f), "X");
  write(f, 0, 5, "Y");
  f.cursorCol = 6;
  EXPECT_EQ(updateTerminal(caps, shows, f), "Y");

  // Elsewhere, in other colours: a move, the colours that differ, the
  // cell, and the cursor back.
  write(f, 2, 7, "Z", 15, 0);
  EXPECT_EQ(updateTerminal(caps, shows, f), "[2,7][B0]Z[0,6]");

  // A few unchanged cells between two changes are written again instead of
  // a move; a longer gap is moved over.
  write(f, 0, 0, "n", 15, 1);
  write(f, 0, 3, "e", 15, 1);
  write(f, 0, 9, "!", 15, 1);
  f.cursorCol = 0;
  EXPECT_EQ(updateTerminal(caps, shows, f), "[0,0][B4]nAMe[0,9]![0,0]");
}

TEST(ScreenWriter, AttributesAndTheCursorShape) {
  TerminalCaps caps = readableCaps();
  caps.colours = 8;  // bright foregrounds are bold
  TerminalShows shows;
  TerminalFrame f = blankFrame(1, 6);
  write(f, 0, 0, "A", 15, 1);
  write(f, 0, 1, "B", 7, 1);
  f.cursorShape = 0;
  EXPECT_EQ(updateTerminal(caps, shows, f), "[0][F7][B0][CLR][0][BOLD][F7][B4]A[0][F7][B4]B[HIDE]");
  f.cursorShape = 2;
  f.cursorCol = 3;
  EXPECT_EQ(updateTerminal(caps, shows, f), "[0,3][SHOW][BIG]");
  f.cursorShape = 1;
  EXPECT_EQ(updateTerminal(caps, shows, f), "[SHOW]");
}

TEST(ScreenWriter, TheLastColumnAndTheBottomRightCell) {
  TerminalCaps caps = readableCaps();
  TerminalShows shows;
  TerminalFrame f = blankFrame(2, 3);
  updateTerminal(caps, shows, f);
  // Past the last column the cursor's place depends on the terminal: the
  // next cell is reached by a move.
  write(f, 0, 2, "a", 7, 0);
  write(f, 1, 0, "b", 7, 0);
  f.cursorShape = 0;
  EXPECT_EQ(updateTerminal(caps, shows, f), "  a[1,0]b[HIDE]");  // two blanks cost less than a move

  // A terminal that wraps at once would scroll when its bottom right cell
  // is written: that cell is left out.
  caps.newlineGlitch = false;
  TerminalShows other;
  TerminalFrame g = blankFrame(2, 3);
  g.cursorShape = 0;
  write(g, 1, 1, "xy", 7, 0);
  EXPECT_EQ(updateTerminal(caps, other, g), "[0][F7][B0][CLR][1,1]x[HIDE]");
}

TEST(ScreenWriter, ANewSizeOrAnUnknownPictureRedrawsEverything) {
  TerminalCaps caps = readableCaps();
  TerminalShows shows;
  TerminalFrame f = blankFrame(1, 3);
  write(f, 0, 0, "abc");
  updateTerminal(caps, shows, f);
  TerminalFrame wider = blankFrame(1, 4);
  write(wider, 0, 1, "abc");
  EXPECT_EQ(updateTerminal(caps, shows, wider), "[0][F7][B0][CLR] [F15][B4]abc[0,0]");
  shows.known = false;
  shows.penKnown = false;
  EXPECT_EQ(updateTerminal(caps, shows, wider), "[0][F7][B0][CLR] [F15][B4]abc[0,0]");
}

TEST(ScreenWriter, CharactersGoOutAsUtf8) {
  std::string out;
  for (char32_t c : {U'A', U'\u00e9', U'\u2550', U'\u28ff', U'\U0001F600'}) rt::appendUtf8(out, c);
  EXPECT_EQ(out, "A\xc3\xa9\xe2\x95\x90\xe2\xa3\xbf\xf0\x9f\x98\x80");
}

}  // namespace
