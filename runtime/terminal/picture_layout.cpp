/*
 * Places the graphics screen on the terminal's cells and samples the framebuffer into RGBA. The
 * area gives the picture's pixel size, that size fixes the scaling, and pictureRowsShowing inverts
 * the scaling so that changed framebuffer rows can be sent as a strip of the picture. The
 * functions keep no state between calls.
 */
#include "runtime/terminal/picture_layout.h"

#include <algorithm>

#include "runtime/screen.h"

namespace rt::terminal {

PictureArea pictureArea(int rows, int cols) {
  PictureArea a;
  a.cols = Screen::cols;
  a.left = std::max(0, (cols - Screen::cols) / 2);
  // 30 terminal rows give top 2 and 26 give top 0; with 25 the else branch leaves 24 rows.
  if (rows > Screen::rows) {
    a.rows = Screen::rows;
    a.top = (rows - Screen::rows) / 2;
  } else {
    a.rows = std::max(0, rows - 1);
    a.top = 0;
  }
  return a;
}

PictureSource pictureSource(const Graphics& g) { return {g.width, g.height, g.pixels}; }

PictureSize pictureSize(const PictureArea& area, int cellWidth, int cellHeight, PictureProtocol protocol) {
  PictureSize s{area.cols * cellWidth, area.rows * cellHeight};
  // 25 cells of 16 pixels make 400 rows, of which sixel keeps 396.
  if (protocol == PictureProtocol::Sixel) s.height -= s.height % 6;
  return s;
}

std::vector<std::uint8_t> scaledPicture(const PictureSource& source, int width, int height, int first, int count) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(count) * 4);
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * source.width / width);
  std::size_t o = 0;
  // y counts from the top of the whole picture, so a strip samples the same pixels as a full
  // picture does there.
  for (int y = first; y < first + count; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * source.height / height);
    const std::uint8_t* row =
        source.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t v = row[column[static_cast<std::size_t>(x)]] ? 255 : 0;
      rgba[o] = rgba[o + 1] = rgba[o + 2] = v;
      rgba[o + 3] = 255;
      o += 4;
    }
  }
  return rgba;
}

void pictureRowsShowing(int sourceHeight, int height, int firstChanged, int lastChanged, int& first, int& last) {
  // The first row y with y * sourceHeight / height >= firstChanged, and the
  // last with it <= lastChanged.
  auto firstShowing = [&](int s) {
    // Rounded up: with 348 framebuffer rows on 400 picture rows, row 1 starts at (400 + 347) / 348
    // = 2, as picture row 1 still shows row 0.
    return static_cast<int>((static_cast<long long>(s) * height + sourceHeight - 1) / sourceHeight);
  };
  first = firstShowing(firstChanged);
  last = std::min(height, firstShowing(lastChanged + 1)) - 1;
}

}  // namespace rt::terminal
