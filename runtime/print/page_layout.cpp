/*
 * Places text bytes and screen copies on pages, with the print position and the unfinished page
 * kept in PageLayout between calls. layText and layImage move full pages to finished, and layEnd
 * closes the job.
 */
#include "runtime/print/page_layout.h"

#include <cmath>
#include <utility>

namespace rt::printing {

// 405 points over 11.45 per line is 35.36, so 36 lines; the 1e-9 stops rounding noise from adding
// a line to an exact fit.
int imageLines() { return static_cast<int>(std::ceil(imageHeight / lineHeight - 1e-9)); }

Page::Page() {
  for (auto& row : cells) row.fill(' ');
}

namespace {

void finishPage(PageLayout& l) {
  l.finished.push_back(std::move(l.page));
  l.page = Page();
  l.line = 0;
  l.marked = false;
}

void lineFeed(PageLayout& l) {
  if (++l.line >= pageLines) finishPage(l);
}

void put(PageLayout& l, std::uint8_t ch) {
  // The wrap waits for the next character, so a carriage return and line feed after exactly 80
  // characters leave no blank line.
  if (l.column >= pageColumns) {
    l.column = 0;
    lineFeed(l);
  }
  // Printing over a character leaves the new one; a blank prints nothing.
  if (ch != ' ') {
    l.page.cells[static_cast<std::size_t>(l.line)][static_cast<std::size_t>(l.column)] = ch;
    l.marked = true;
  }
  ++l.column;
}

}  // namespace

void layText(PageLayout& l, std::string_view bytes) {
  for (char c : bytes) {
    auto u = static_cast<std::uint8_t>(c);
    switch (u) {
      case 10: lineFeed(l); break;
      case 12:
        finishPage(l);
        l.column = 0;
        break;
      case 13: l.column = 0; break;
      default:
        if (u >= 32 && u != 127) put(l, u);
        break;
    }
  }
}

void layImage(PageLayout& l, std::shared_ptr<const ScreenImage> image) {
  if (l.column > 0) {
    l.column = 0;
    lineFeed(l);
  }
  const int height = imageLines();
  if (l.line > 0 && l.line + height > pageLines) finishPage(l);
  l.page.images.push_back({l.line, std::move(image)});
  l.marked = true;
  l.line += height;
  if (l.line >= pageLines) finishPage(l);
}

void layEnd(PageLayout& l) {
  if (l.marked) finishPage(l);
  l.line = 0;
  l.column = 0;
}

}  // namespace rt::printing
