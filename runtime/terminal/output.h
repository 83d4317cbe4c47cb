// What the terminal is sent: the screen at every key wait, the screen of the
// moment while the program works (through the deferred show), and the
// terminal given back and taken again around a hand-over. Each picture goes
// out as one write of only what changed.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/runtime.h"
#include "runtime/terminal/terminal_state.h"

namespace rt::terminal {

// Writes all the bytes to standard output, waiting for a terminal left in
// non-blocking mode; gives up when the terminal is gone (the key wait will
// tell). Safe in a signal handler.
void writeAll(const char* bytes, std::size_t length);

// Reads the terminal's size; notes whether the screen fits in it.
void measure(TerminalState& s);

// Sends the screen as it is now.
void present(Runtime& rt);
// The program goes on to work that may take a while: the screen as it is
// now goes out should the work last longer than workShownAfter.
void working(Runtime& rt, bool renew);
// The terminal changed size, or the program was continued after a stop:
// measured again and drawn whole.
void terminalChanged(Runtime& rt, bool continued);

// Before a hand-over: the terminal gets its settings back but keeps showing
// the last screen; and takes it all again when the hand-over failed.
void suspend(Runtime& rt);
void resume(Runtime& rt);

// At the end: the cursor to the last line, ordinary text, the cursor shown,
// `leaveScreen` (the screen from before), the settings from before.
void giveScreenBack(TerminalState& s, const std::string& leaveScreen);

}  // namespace rt::terminal
