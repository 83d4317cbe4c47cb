// The frame and colours the stand-in programs share.
#pragma once

#include <string_view>

#include "runtime/runtime.h"

namespace standins {

inline constexpr int normalFg = 15, normalBg = 9;  // text
inline constexpr int frameFg = 10, frameBg = 0;    // frame and row 25
inline constexpr int titleFg = 15, titleBg = 0;    // title bar texts

// Clears the screen and draws the double-lined frame with `title` in the
// title bar from column 9; the colours are left at those of ordinary text.
void drawStandinFrame(rt::Runtime& rt, std::string_view title);

}  // namespace standins
