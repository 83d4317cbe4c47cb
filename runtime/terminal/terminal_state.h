// The one record of the terminal front end, shared by its parts: the
// terminal's description (terminfo), its modes (modes), the key wait
// (input), what it is sent (output) and the signals (signals).
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "runtime/keys.h"
#include "runtime/screen.h"
#include "runtime/terminal/key_decoder.h"
#include "runtime/terminal/picture_detect.h"
#include "runtime/terminal/picture_output.h"
#include "runtime/terminal/screen_writer.h"

namespace rt::terminal {

using Clock = std::chrono::steady_clock;

struct TerminalState {
  bool attached = false;
  bool raw = false;           // the terminal is in the program's key mode
  bool haveTerminfo = false;  // the terminal's description is loaded

  // Input: bytes read but not yet decoded (a sequence still arriving), and
  // the keys decoded but not yet taken.
  std::string pending;
  Clock::time_point pendingSince{};
  std::deque<Key> keys;
  std::vector<KeySequence> terminfoKeys;

  // Output: the terminal's size, its capabilities, and what it shows.
  int rows = Screen::rows;
  int cols = Screen::cols;
  bool tooSmall = false;
  TerminalCaps caps;
  TerminalShows shows;
  std::string enterScreen;  // sent before the first picture: the alternate screen
  bool entered = false;
  std::string output;                   // reused buffer of one update
  int pixelWidth = 0, pixelHeight = 0;  // the window in pixels, 0 when the kernel does not know

  // Pictures: the setting, what the terminal answered to the questions sent
  // at the start, the choice made when the first graphics screen was shown,
  // and the picture shown.
  GraphicsSetting graphicsSetting = GraphicsSetting::Auto;
  bool asked = false;   // there are questions (sent with the first screen)
  std::string queries;  // the questions not yet sent
  PictureDetection detection;
  bool picturesChosen = false;
  PictureChoice pictures;
  PictureShown pictureShown;
  const PictureEncoder* encoder = nullptr;  // loaded when pictures were chosen
  // Set by a write (on either thread) whose encoding failed: braille from
  // the next screen on.
  std::atomic<bool> pictureFailed{false};

  // The signal handlers' notices to the key wait (signals.h).
  int resizePipe[2] = {-1, -1};
};

TerminalState& state();

}  // namespace rt::terminal
