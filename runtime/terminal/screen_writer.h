// What the terminal is sent: the bytes that bring it from the picture it
// shows to the next one, in one piece, with only the cells that changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/terminal/colours.h"

namespace rt::terminal {

struct PictureFrame;  // runtime/terminal/picture_output.h

// One cell of the terminal: a character and PC colours (0 to 15).
struct Shown {
  char32_t glyph = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Shown&) const = default;
};

// A picture of the whole terminal.
struct TerminalFrame {
  int rows = 0;
  int cols = 0;
  std::vector<Shown> cells;  // rows * cols, row by row
  int cursorRow = 0;         // 0-based
  int cursorCol = 0;
  int cursorShape = 0;  // 0 hidden, 1 normal, 2 very visible
  // The graphics screen as a picture over blank cells (the writer of the
  // cells leaves it to runtime/terminal/picture_output.h); null for none.
  std::shared_ptr<const PictureFrame> picture;

  TerminalFrame() = default;
  TerminalFrame(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r * c)) {}
  Shown& at(int r, int c) { return cells[static_cast<std::size_t>(r * cols + c)]; }
  const Shown& at(int r, int c) const { return cells[static_cast<std::size_t>(r * cols + c)]; }
};

// The parts of the terminal's description the writer uses; empty strings
// for what it lacks.
struct TerminalCaps {
  std::string cup;    // cursor to row %p1, column %p2
  std::string clear;  // clear the screen, cursor home
  std::string sgr0;   // ordinary text
  std::string bold, blink, rev;
  std::string setaf, setab;  // colour %p1
  std::string civis, cnorm, cvvis;
  int colours = 0;
  bool blinkIsBright = false;    // blink shows as a bright background
  bool autoMargins = false;      // writing the last column moves to the next line...
  bool newlineGlitch = false;    // ...only with the next character
  bool backColourErase = false;  // clearing paints the current background
};

// What the terminal shows, as far as the writer knows it.
struct TerminalShows {
  bool known = false;  // false: the next update redraws everything
  TerminalFrame frame;
  bool penKnown = false;
  TerminalColours pen;
  int cursorRow = -1;  // -1: not known
  int cursorCol = -1;
  int cursorShape = -1;
};

// The bytes that make the terminal show `next`; `shows` then describes it.
// A change of size, or `shows` not known, redraws everything.
std::string updateTerminal(const TerminalCaps& caps, TerminalShows& shows, const TerminalFrame& next);

// The capability with its parameters filled in.
std::string expand(const std::string& capability, int p1, int p2 = 0);

}  // namespace rt::terminal
