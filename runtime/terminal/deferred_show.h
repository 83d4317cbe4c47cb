// A picture shown a moment after the program went on to work, unless the
// program shows the screen itself first: what a program writes before a step
// that takes noticeable time (printing, a calculation, file work) reaches the
// terminal while the step runs, and a step that is over at once costs no
// write. One thread, started at the first use, sleeps until it has something
// to show; every signal is blocked in it.
#pragma once

#include <chrono>
#include <functional>

namespace rt::terminal {

// How long work may run before the screen as it was when it began is shown.
inline constexpr std::chrono::milliseconds workShownAfter{40};

// Runs `show` on the thread once `after` has passed, unless cancelled first.
// While another show is scheduled, `show` takes its place (when `replace`)
// at the time that one was due, or nothing happens.
void scheduleShow(std::function<void()> show, std::chrono::milliseconds after, bool replace);
// Whether a show is scheduled and has not run.
bool showScheduled();
// Drops what is scheduled; a show that has begun is waited for, so after
// this the caller alone writes to the terminal.
void cancelShow();
// Ends the thread (the terminal is given back).
void stopShowing();

}  // namespace rt::terminal
