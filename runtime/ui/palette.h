// The colours of the text screens and the character that fills an empty
// field: one palette for every program of the package.
#pragma once

#include "runtime/screen.h"

namespace rt::ui {

struct Colours {
  int fg;
  int bg;
};

inline constexpr Colours textColours{15, 9};   // ordinary text on the screen
inline constexpr Colours frameColours{10, 0};  // the frame's lines and bars, row 25
inline constexpr Colours titleColours{15, 0};  // the texts of the title bar

// The positions of a field not yet typed in (a small square).
inline constexpr char fillCharacter = static_cast<char>(254);

inline void useColours(Runtime& rt, Colours c) { color(rt, c.fg, c.bg); }

}  // namespace rt::ui
