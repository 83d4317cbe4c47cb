// The display types of the configuration files and the character cell of
// each on the graphics screen.
#pragma once

#include <optional>
#include <string_view>

namespace rt::ui {

struct CellSize {
  int width;
  int height;
};

inline constexpr CellSize colourCell{8, 8};       // "C": the colour display
inline constexpr CellSize monochromeCell{9, 14};  // "H": the monochrome display

// The cell of display type "C" or "H"; none for any other text.
constexpr std::optional<CellSize> cellSizeOf(std::string_view displayType) {
  if (displayType == "C") return colourCell;
  if (displayType == "H") return monochromeCell;
  return std::nullopt;
}

}  // namespace rt::ui
