// The code page 437 bitmap fonts of the graphics screen: 8 by 8 (mode 2) and
// 9 by 14 (mode 3) cells, rasterised at build time from the PC ROM faces of
// the fonts-pc package (CC BY-SA 4.0, see runtime/fonts-pc-LICENSE.txt).
#pragma once

#include <cstdint>

namespace rt {

// The cellHeight rows of character `ch` in the font of the given cell; in
// each row the most significant bit is the leftmost pixel (test a pixel with
// row & (0x8000 >> x)). Null for a cell size that has no font.
const std::uint16_t* glyphRows(int cellWidth, int cellHeight, std::uint8_t ch);

}  // namespace rt
