// The key wait: raw bytes from the terminal, decoded into keys by the key
// decoder; the wait sleeps in poll until a key, a notice of the signal
// handlers (a resize, a continue) or the end of its time. A terminal that is
// gone ends the program (EndProgram{1}). Keys are held back while the
// terminal is too small for the screen.
#pragma once

#include <chrono>

#include "runtime/runtime.h"
#include "runtime/terminal/terminal_state.h"

namespace rt::terminal {

// How long the first graphics screen waits for the terminal's answers to
// the questions of the start when they have not all come.
inline constexpr std::chrono::milliseconds answerWait{200};

// Waits up to timeoutMs (0: only look, negative: as long as it takes) until
// a key is waiting.
bool keyWaiting(Runtime& rt, int timeoutMs);
// Takes the next key, waiting as long as it takes.
Key takeKey(Runtime& rt);

// Reads what the terminal sends until it has answered the questions of the
// start or `wait` has passed; keys typed meanwhile are kept for the key wait.
void awaitReplies(TerminalState& s, std::chrono::milliseconds wait);

}  // namespace rt::terminal
