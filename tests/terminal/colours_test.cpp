#include "runtime/terminal/colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::terminal::terminalColours;

TEST(Colours, PcColoursInTheTerminalsOrder) {
  // PC order: black blue green cyan red magenta brown grey; the terminal's:
  // black red green yellow blue magenta cyan white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(rt::terminal::terminalColour(c), expected[c]) << c;
}

struct Case {
  int fg, bg, colours;
  bool linuxConsole;
  rt::terminal::TerminalColours want;
};

TEST(Colours, TheScreensColoursOnSixteenEightAndNoColours) {
  const std::vector<Case> cases = {
      // Text 15 on 9, frame 10 on 0, titles 15 on 0.
      {15, 9, 256, false, {15, 12, false, false, false}},
      {10, 0, 256, false, {10, 0, false, false, false}},
      {15, 0, 16, false, {15, 0, false, false, false}},
      {7, 1, 16, true, {7, 4, false, false, false}},
      // Eight colours: bright foreground bold; a bright background blinks on
      // the Linux console (which shows that bright) and is plain elsewhere.
      {15, 9, 8, true, {7, 4, true, true, false}},
      {15, 9, 8, false, {7, 4, true, false, false}},
      {10, 0, 8, true, {2, 0, true, false, false}},
      {6, 12, 8, true, {3, 1, false, true, false}},
      // None: bold and reverse only.
      {15, 9, 0, false, {-1, -1, true, false, true}},
      {7, 0, 0, false, {-1, -1, false, false, false}},
  };
  for (const auto& c : cases) {
    auto t = terminalColours(c.fg, c.bg, c.colours, c.linuxConsole);
    EXPECT_EQ(t.fg, c.want.fg) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.bg, c.want.bg) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.bold, c.want.bold) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.blink, c.want.blink) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.reverse, c.want.reverse) << c.fg << " on " << c.bg << " with " << c.colours;
  }
}

}  // namespace
