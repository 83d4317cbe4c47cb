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
  rt::terminal::TerminalColours want;
};

TEST(Colours, TheScreensColoursOnSixteenEightAndNoColours) {
  const std::vector<Case> cases = {
      // Text 15 on 9, frame 10 on 0, titles 15 on 0.
      {15, 9, 256, {15, 12, false, false, false}},
      {10, 0, 256, {10, 0, false, false, false}},
      {15, 0, 16, {15, 0, false, false, false}},
      {7, 1, 16, {7, 4, false, false, false}},
      // Eight colours: bright foreground bold, bright background blink.
      {15, 9, 8, {7, 4, true, true, false}},
      {10, 0, 8, {2, 0, true, false, false}},
      {6, 12, 8, {3, 1, false, true, false}},
      // None: bold and reverse only.
      {15, 9, 0, {-1, -1, true, false, true}},
      {7, 0, 0, {-1, -1, false, false, false}},
  };
  for (const auto& c : cases) {
    auto t = terminalColours(c.fg, c.bg, c.colours);
    EXPECT_EQ(t.fg, c.want.fg) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.bg, c.want.bg) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.bold, c.want.bold) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.blink, c.want.blink) << c.fg << " on " << c.bg << " with " << c.colours;
    EXPECT_EQ(t.reverse, c.want.reverse) << c.fg << " on " << c.bg << " with " << c.colours;
  }
}

}  // namespace
