// The signals while the program has the terminal: every signal whose default
// action ends the process gives the terminal back first and then takes its
// default course; Ctrl+Z gives it back while the program is stopped and it is
// taken again on continue; a resize and a continue leave a notice for the key
// wait on a pipe. SIGXFSZ is ignored while a program runs.
#pragma once

#include <cstddef>
#include <string_view>

namespace rt::terminal {

// The most bytes the signal handlers keep to give the terminal back.
inline constexpr std::size_t giveBackLimit = 512;
// Keeps the bytes that give the terminal back (at most giveBackLimit).
void keepGiveBackBytes(std::string_view bytes);

// Notes the handling the program was started with, takes the signals, and
// gives the handling from before back. A request signal the program was
// started to ignore stays ignored; a crash is always caught.
void saveSignalHandlers();
void installSignalHandlers();
void restoreSignalHandlers();

// Where the handlers leave their notices: the write end of the pipe the key
// wait watches; -1: nowhere.
void noticeTo(int fd);
// Reads every notice waiting on the pipe's read end; true when one of them
// is a continue after a stop (the terminal then needs its screen again).
bool takeNotices(int fd);

// While a program runs a write past the file size limit fails with EFBIG
// instead of ending it with SIGXFSZ. Before a hand-over the signal gets the
// handling the program was started with, and is ignored again when the
// hand-over failed; at the program's end it is given back for good.
void ignoreSizeLimitSignal();
void restoreSizeLimitSignal();
void ignoreSizeLimitSignalAgain();
void endSizeLimitIgnore();

}  // namespace rt::terminal
