// The real console: the screen model shown in a terminal through the
// terminal's terminfo description (ncurses' tinfo), keys decoded from the
// terminal's byte sequences.
#pragma once

#include <functional>

#include "runtime/runtime.h"

namespace rt::terminal {

// Takes the terminal (its description, the key mode, signal handlers that
// give the terminal back on every way out) and sets rt.console to it.
void attach(Runtime& rt);
// Gives the terminal back; safe to call more than once.
void detach();

// The whole life of a program on the terminal (runtime/program_life.h): the
// printer from QC_PRINTER, attach, run body, the last print job, detach.
// Returns the exit status: EndProgram's status, 0 when body returns, 1 on an
// exception nobody caught or when the print job still open at the end could
// not be delivered.
int runProgram(Runtime& rt, const std::function<void()>& body);

}  // namespace rt::terminal
