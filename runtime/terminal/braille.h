// Graphics shown in a text terminal: the pixels of one text cell as the dots
// of one braille character.
#pragma once

#include "runtime/graphics.h"

namespace rt::terminal {

// The braille character (U+2800 to U+28FF) for the pixels of text cell
// (row, col), 1-based, of the framebuffer. The cell's pixels are split into
// 2 columns by 4 rows of blocks, one per dot; a dot is on when any pixel of
// its block is on, so that a line one pixel wide never vanishes. U+2800 (no
// dot) when the cell has no pixel on.
char32_t brailleForCell(const Graphics& g, int row, int col);

}  // namespace rt::terminal
