/*
 * Translates PC colour numbers to terminal ones and falls back to attributes where the terminal
 * has fewer than sixteen colours.
 */
#include "runtime/terminal/colours.h"

namespace rt::terminal {

int terminalColour(int pcColour) {
  static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The table swaps the red and blue bits, and bit 8 is added back: 9 becomes 4 + 8 = 12.
  return order[pcColour & 7] + (pcColour & 8);
}

TerminalColours terminalColours(int fg, int bg, int colours, bool blinkIsBright) {
  TerminalColours t;
  fg &= 15;
  bg &= 15;
  if (colours >= 16) {
    t.fg = terminalColour(fg);
    t.bg = terminalColour(bg);
  } else if (colours >= 8) {
    t.fg = terminalColour(fg & 7);
    t.bg = terminalColour(bg & 7);
    t.bold = (fg & 8) != 0;
    t.blink = blinkIsBright && (bg & 8) != 0;
  } else {
    t.bold = (fg & 8) != 0;
    t.reverse = (bg & 7) != 0;
  }
  return t;
}

}  // namespace rt::terminal
