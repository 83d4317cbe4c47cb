// The double-lined frame every text screen of the package is drawn in:
// the box of rows 1 to 24, separator lines across it, the title bar of
// row 2 and other bars, and a blank row 25.
#pragma once

#include <span>
#include <string_view>

#include "runtime/ui/palette.h"

namespace rt::ui {

inline constexpr int titleRow = 2;

struct FrameLayout {
  std::span<const int> separatorRows{};  // drawn ╠═╣ across the box
  // Rows blanked inside the box in the frame colours, like the title bar
  // (one-row bands between two separators).
  std::span<const int> barRows{};
  // ╝ at row 24, column 80; without it that cell keeps the text colours.
  bool bottomRightCorner = true;
  Colours text = textColours;
  Colours lines = frameColours;
};

// Clears the screen in the text colours, then in the line colours blanks
// row 25 and draws the box, the separators, the title bar and the bars, in
// that order. The line colours stay set; the cursor is left after the last
// bar drawn.
void drawFrame(Runtime& rt, const FrameLayout& layout);

// Writes `text` on the title bar from `column` in the title colours, which
// stay set.
void writeTitle(Runtime& rt, int column, std::string_view text);

}  // namespace rt::ui
