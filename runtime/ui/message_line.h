// Row 25, below the frame: the line of messages, in the current colours.
#pragma once

#include <string_view>

#include "runtime/screen.h"

namespace rt::ui {

inline constexpr int messageRow = Screen::rows;
// What a message may cover: columns 1 to 79. Column 80 is left alone, so
// writing the line never scrolls the screen.
inline constexpr int messageWidth = Screen::cols - 1;

// Writes `width` blanks from column 1 of row 25; the cursor stays after them.
void blankMessageLine(Runtime& rt, int width = messageWidth);
// Blanks the message width of row 25 and puts the cursor at its column 1.
void clearMessageLine(Runtime& rt);
// Writes `text` from column 1 of row 25, cut to the message width and
// padded with blanks to it.
void writeMessageLine(Runtime& rt, std::string_view text);
// A notice over the whole row: the cursor hidden, all 80 columns blanked,
// `text` from column 2.
void showNotice(Runtime& rt, std::string_view text);

}  // namespace rt::ui
