// The sixteen colours of the PC text screen on a terminal's colours.
#pragma once

namespace rt::terminal {

// A colour number of the PC (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 to 15 their bright forms) as the
// terminal's colour number, whose first eight are ordered black, red, green,
// yellow, blue, magenta, cyan, white.
int terminalColour(int pcColour);

struct TerminalColours {
  int fg = -1;  // terminal colour numbers; -1 with no colour at all
  int bg = -1;
  bool bold = false;     // a bright foreground on eight colours
  bool blink = false;    // a bright background on the eight-colour Linux console, which shows it bright
  bool reverse = false;  // a background other than black without colours
};

// How foreground and background look on a terminal of `colours` colours
// (COLORS; 0 when it has none): all sixteen with 16 or more, the eight
// plain colours with bold for the bright foregrounds with 8. A bright
// background becomes blink only where blink shows as a bright background
// (`blinkIsBright`, the Linux console); elsewhere blinking text would be
// worse than the plain background colour.
TerminalColours terminalColours(int fg, int bg, int colours, bool blinkIsBright = false);

}  // namespace rt::terminal
