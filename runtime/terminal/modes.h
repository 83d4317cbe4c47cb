// The terminal's modes: its settings as the program found them, and the key
// mode the program works in (keys one by one as typed, not echoed, Enter as
// CR; Ctrl+C and Ctrl+Z keep their signals).
#pragma once

#include "runtime/terminal/terminal_state.h"

namespace rt::terminal {

// Notes the settings as they are now and makes the key mode from them.
void saveModes();
void enterKeyMode(TerminalState& s);
// Back to the settings from before.
void leaveKeyMode(TerminalState& s);

// For the signal handlers (async-signal-safe): the settings from before,
// applied as `when` says (TCSANOW, TCSADRAIN); and the key mode again after
// a stop, if the program was in it.
void restoreSavedModes(int when);
void reenterKeyModeIfRaw();

}  // namespace rt::terminal
