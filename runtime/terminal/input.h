// The key wait: raw bytes from the terminal, decoded into keys by the key
// decoder; the wait sleeps in poll until a key, a notice of the signal
// handlers (a resize, a continue) or the end of its time. A terminal that is
// gone ends the program (EndProgram{1}). Keys are held back while the
// terminal is too small for the screen.
#pragma once

#include "runtime/runtime.h"

namespace rt::terminal {

// Waits up to timeoutMs (0: only look, negative: as long as it takes) until
// a key is waiting.
bool keyWaiting(Runtime& rt, int timeoutMs);
// Takes the next key, waiting as long as it takes.
Key takeKey(Runtime& rt);

}  // namespace rt::terminal
