// The double-line glyphs of code page 437 the frames are drawn with.
#pragma once

#include <string>

namespace rt::ui::box {

inline constexpr char topLeft = '\xC9';      // ╔
inline constexpr char topRight = '\xBB';     // ╗
inline constexpr char bottomLeft = '\xC8';   // ╚
inline constexpr char bottomRight = '\xBC';  // ╝
inline constexpr char horizontal = '\xCD';   // ═
inline constexpr char vertical = '\xBA';     // ║
inline constexpr char teeLeft = '\xCC';      // ╠, a separator's left end
inline constexpr char teeRight = '\xB9';     // ╣, a separator's right end

// `left`, `inner` horizontal lines, then `right` (none when it is 0).
inline std::string line(char left, int inner, char right = 0) {
  std::string out(1, left);
  out.append(static_cast<std::size_t>(inner), horizontal);
  if (right != 0) out += right;
  return out;
}

}  // namespace rt::ui::box
