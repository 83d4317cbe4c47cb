#include "runtime/terminal/screen_writer.h"

#include "runtime/cp437.h"

// Last: terminfo defines many short names as macros.
#include <term.h>
#undef lines
#undef columns

namespace rt::terminal {

std::string expand(const std::string& capability, int p1, int p2) {
  if (capability.empty()) return {};
  const char* s = tiparm(capability.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

namespace {

// A cell no real one equals: what a terminal without background colour
// erase shows after clearing, in colours the writer cannot know.
constexpr Shown unknownCell{0xFFFFFFFF, 0xFF, 0xFF};

bool sameAttributes(const TerminalColours& a, const TerminalColours& b) {
  return a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse;
}

bool samePen(const TerminalColours& a, const TerminalColours& b) {
  return sameAttributes(a, b) && a.fg == b.fg && a.bg == b.bg;
}

struct Writer {
  const TerminalCaps& caps;
  TerminalShows& shows;
  std::string out;

  TerminalColours penFor(const Shown& s) const { return terminalColours(s.fg, s.bg, caps.colours, caps.blinkIsBright); }

  void setPen(const TerminalColours& want) {
    if (shows.penKnown && samePen(shows.pen, want)) return;
    if (!shows.penKnown || !sameAttributes(shows.pen, want)) {
      out += caps.sgr0;
      if (want.bold) out += caps.bold;
      if (want.blink) out += caps.blink;
      if (want.reverse) out += caps.rev;
      if (want.fg >= 0) out += expand(caps.setaf, want.fg);
      if (want.bg >= 0) out += expand(caps.setab, want.bg);
    } else {
      if (want.fg != shows.pen.fg && want.fg >= 0) out += expand(caps.setaf, want.fg);
      if (want.bg != shows.pen.bg && want.bg >= 0) out += expand(caps.setab, want.bg);
    }
    shows.pen = want;
    shows.penKnown = true;
  }

  void moveTo(int r, int c) {
    if (shows.cursorRow == r && shows.cursorCol == c) return;
    out += expand(caps.cup, r, c);
    shows.cursorRow = r;
    shows.cursorCol = c;
  }

  // Writes the cell where the cursor is.
  void put(int r, int c, const Shown& s, int cols) {
    setPen(penFor(s));
    appendUtf8(out, s.glyph);
    if (c + 1 < cols) {
      shows.cursorCol = c + 1;
    } else {
      shows.cursorRow = shows.cursorCol = -1;  // at the margin: where it is depends on the terminal
    }
    shows.frame.at(r, c) = s;
  }

  void clearAll(const TerminalFrame& next) {
    TerminalColours black = penFor(Shown{U' ', 7, 0});
    shows.penKnown = false;
    setPen(black);
    out += caps.clear;
    shows.frame = TerminalFrame(next.rows, next.cols);
    Shown cleared = caps.backColourErase || caps.colours == 0 ? Shown{U' ', 7, 0} : unknownCell;
    for (auto& cell : shows.frame.cells) cell = cleared;
    shows.cursorRow = shows.cursorCol = 0;
    shows.known = true;
  }

  // Whether rewriting the unchanged cells from the cursor up to column `to`
  // of row r is cheaper than moving there: a few cells in the current pen,
  // each one byte.
  bool bridgeable(const TerminalFrame& next, int r, int to) const {
    if (shows.cursorRow != r || shows.cursorCol < 0 || to < shows.cursorCol || to - shows.cursorCol > 4 ||
        !shows.penKnown)
      return false;
    for (int c = shows.cursorCol; c < to; ++c) {
      const Shown& s = next.at(r, c);
      if (s.glyph >= 0x80 || !samePen(penFor(s), shows.pen)) return false;
    }
    return true;
  }

  void cursorShape(int shape) {
    if (shape == shows.cursorShape) return;
    if (shape == 0) {
      out += caps.civis;
    } else {
      out += caps.cnorm;
      if (shape == 2) out += caps.cvvis;
    }
    shows.cursorShape = shape;
  }
};

}  // namespace

std::string updateTerminal(const TerminalCaps& caps, TerminalShows& shows, const TerminalFrame& next) {
  Writer w{caps, shows, {}};
  if (!shows.known || shows.frame.rows != next.rows || shows.frame.cols != next.cols) w.clearAll(next);
  // A terminal that moves to the next line as soon as its last column is
  // written would scroll at the bottom right cell: that one is left out.
  const bool skipLastCell = caps.autoMargins && !caps.newlineGlitch;
  for (int r = 0; r < next.rows; ++r) {
    for (int c = 0; c < next.cols; ++c) {
      const Shown& want = next.at(r, c);
      if (shows.frame.at(r, c) == want) continue;
      if (skipLastCell && r == next.rows - 1 && c == next.cols - 1) {
        shows.frame.at(r, c) = want;
        continue;
      }
      if (w.bridgeable(next, r, c)) {
        for (int b = shows.cursorCol; b < c; ++b) w.put(r, b, next.at(r, b), next.cols);
      } else {
        w.moveTo(r, c);
      }
      w.put(r, c, want, next.cols);
    }
  }
  if (next.cursorShape != 0) w.moveTo(next.cursorRow, next.cursorCol);
  w.cursorShape(next.cursorShape);
  shows.frame.cursorRow = next.cursorRow;
  shows.frame.cursorCol = next.cursorCol;
  shows.frame.cursorShape = next.cursorShape;
  return std::move(w.out);
}

}  // namespace rt::terminal
