// The frame the stand-in programs share.
#pragma once

#include <string_view>

#include "runtime/runtime.h"

namespace standins {

// Clears the screen and draws the double-lined frame with `title` in the
// title bar from column 9; the colours are left at those of ordinary text.
void drawStandinFrame(rt::Runtime& rt, std::string_view title);

}  // namespace standins
