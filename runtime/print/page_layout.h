// How printed bytes land on paper: 80 columns and 66 lines per page, as a
// line printer sets them. A carriage return (13) goes back to column 1, a
// line feed (10) down one line, a form feed (12) ends the page; character 18
// (back to normal width) and the other control characters take no room. A
// line that runs past column 80 goes on at column 1 of the next line, and a
// line past 66 at the top of the next page. A screen copy takes the width of
// the text and the height of a 4 by 3 screen, starting on a line of its own
// (on the next page when it does not fit under what is there).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rt::printing {

inline constexpr int pageColumns = 80;
inline constexpr int pageLines = 66;

// The page in points (US letter, 8.5 by 11 inches) and the text grid on it.
inline constexpr double pageWidth = 612;
inline constexpr double pageHeight = 792;
inline constexpr double marginLeft = 36;
inline constexpr double marginTop = 18;
inline constexpr double cellWidth = (pageWidth - 2 * marginLeft) / pageColumns;  // 6.75
inline constexpr double lineHeight = (pageHeight - 2 * marginTop) / pageLines;
inline constexpr double imageWidth = pageColumns * cellWidth;
inline constexpr double imageHeight = imageWidth * 3 / 4;
// Lines a screen copy takes: its height rounded up to whole lines (36).
int imageLines();

// A copy of the graphics screen, one byte per pixel (0 or 1).
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

struct PlacedImage {
  int line = 0;  // 0-based line of the page where its top is
  std::shared_ptr<const ScreenImage> image;
};

struct Page {
  // Code page 437 characters; 32 is an empty cell.
  std::array<std::array<std::uint8_t, pageColumns>, pageLines> cells;
  std::vector<PlacedImage> images;
  Page();
};

// Pages being filled. Finished pages collect in `finished` until the caller
// takes them.
struct PageLayout {
  Page page;
  int line = 0;  // 0-based print position
  int column = 0;
  bool marked = false;  // something is on the page being filled
  std::vector<Page> finished;
};

void layText(PageLayout& layout, std::string_view bytes);
void layImage(PageLayout& layout, std::shared_ptr<const ScreenImage> image);
// The end of the job: the page being filled is finished when anything is on it.
void layEnd(PageLayout& layout);

}  // namespace rt::printing
