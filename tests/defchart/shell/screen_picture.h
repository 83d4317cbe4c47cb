// The screen a test expects, built from texts and colours, and a cell by
// cell comparison with the screen model.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "runtime/cp437.h"
#include "runtime/screen.h"

namespace defchart::testing {

struct Colour {
  std::uint8_t fg;
  std::uint8_t bg;
};
inline constexpr Colour normal{15, 9};     // ordinary text
inline constexpr Colour highlight{10, 0};  // frame, title bar, message band, row 25
inline constexpr Colour title{15, 0};      // titles and status words

inline std::string times(std::string_view utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

class Picture {
 public:
  explicit Picture(Colour c = normal) { cells.fill(rt::Cell{' ', c.fg, c.bg}); }

  // Writes UTF-8 text from (r, c) on one row.
  Picture& put(int r, int c, std::string_view utf8, Colour colour) {
    for (unsigned char ch : rt::cp437FromUtf8(utf8)) at(r, c++) = rt::Cell{ch, colour.fg, colour.bg};
    return *this;
  }
  rt::Cell& at(int r, int c) { return cells[static_cast<std::size_t>((r - 1) * 80 + (c - 1))]; }
  const rt::Cell& at(int r, int c) const { return cells[static_cast<std::size_t>((r - 1) * 80 + (c - 1))]; }

  std::array<rt::Cell, 25 * 80> cells;
};

// The box, the title bar and row 25 that every text screen has.
inline Picture framePicture() {
  Picture p;
  p.put(1, 1, "╔" + times("═", 78) + "╗", highlight);
  for (int r = 2; r <= 23; ++r) p.put(r, 1, "║", highlight).put(r, 80, "║", highlight);
  p.put(2, 2, std::string(78, ' '), highlight);
  p.put(3, 1, "╠" + times("═", 78) + "╣", highlight);
  p.put(24, 1, "╚" + times("═", 78) + "╝", highlight);
  p.put(25, 1, std::string(80, ' '), highlight);
  return p;
}

// Separator rows at `row` and two rows lower, the message band between.
inline void addSeparators(Picture& p, int row) {
  p.put(row, 1, "╠" + times("═", 78) + "╣", highlight);
  p.put(row + 1, 2, std::string(78, ' '), highlight);
  p.put(row + 2, 1, "╠" + times("═", 78) + "╣", highlight);
}

inline std::string describe(const rt::Cell& c) {
  std::ostringstream out;
  out << "'" << rt::utf8FromCp437(std::string(1, static_cast<char>(c.ch))) << "' (" << int(c.ch) << ") " << int(c.fg)
      << " on " << int(c.bg);
  return out.str();
}

// Every cell, characters and colours; lists the first differences.
inline ::testing::AssertionResult sameScreen(const rt::Screen& screen, const Picture& expected) {
  std::ostringstream out;
  int differences = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const rt::Cell& got = screen.at(r, c);
      const rt::Cell& want = expected.at(r, c);
      if (got == want) continue;
      if (++differences <= 12)
        out << "\n  row " << r << ", column " << c << ": expected " << describe(want) << ", got " << describe(got);
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  out << "\n  " << differences << " cells differ; the screen:";
  for (int r = 1; r <= 25; ++r) out << "\n  |" << rt::utf8FromCp437(screen.text(r)) << "|";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace defchart::testing
