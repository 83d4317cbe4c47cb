// The terminal's description, read through terminfo (ncurses' tinfo): the
// check that the screens can be shown at all, the capabilities the screen
// writer uses, the key sequences it names and the bytes that give the
// terminal back. The only file of the front end that includes <term.h>.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/terminal/key_decoder.h"
#include "runtime/terminal/screen_writer.h"
#include "runtime/terminal/terminal_state.h"

namespace rt::terminal {

// Loads the description of TERM. The screens need a terminal that can
// place the cursor: a pipe, an unset TERM or a "dumb" terminal is refused
// with a clear message before anything is drawn (EndProgram{1}).
void checkTerminal(TerminalState& s);
// Lets the loaded description go.
void releaseDescription(TerminalState& s);

// A string capability; empty when the terminal has none.
std::string stringCapability(const char* name);
TerminalCaps readCapabilities();
// The key sequences the description names: they come before the built-in
// ones in case the terminal is unusual.
std::vector<KeySequence> terminfoKeySequences();
// The size the description gives, for a terminal that does not tell its own.
void describedSize(int& rows, int& cols);

// What gives the terminal back on the way out (ordinary text, the cursor
// shown, keypad and alternate screen left, a line end), at most `limit`
// bytes: a piece that does not fit is left out.
std::string giveBackBytes(std::size_t limit);

}  // namespace rt::terminal
