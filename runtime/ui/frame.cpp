/*
 * Draws an empty text screen in layers, each printed over the one before, so the order of the
 * calls decides what stays visible. Titles are written afterwards, onto the bar the frame left
 * blank.
 */
#include "runtime/ui/frame.h"

#include <string>

#include "runtime/screen.h"
#include "runtime/ui/box.h"

namespace rt::ui {

namespace {

constexpr int innerWidth = Screen::cols - 2;
constexpr int bottomRow = Screen::rows - 1;

void blankBar(Runtime& rt, int row) { printAt(rt, row, 2, std::string(innerWidth, ' ')); }

}  // namespace

void drawFrame(Runtime& rt, const FrameLayout& layout) {
  useColours(rt, layout.text);
  cls(rt);
  useColours(rt, layout.lines);
  printAt(rt, Screen::rows, 1, std::string(Screen::cols, ' '));
  printAt(rt, 1, 1, box::line(box::topLeft, innerWidth, box::topRight));
  // Without a right end this covers columns 1 to 79 only, so the corner cell stays as cls left it
  // unless the layout asks for the corner.
  printAt(rt, bottomRow, 1, box::line(box::bottomLeft, innerWidth));
  if (layout.bottomRightCorner) printAt(rt, bottomRow, Screen::cols, std::string(1, box::bottomRight));
  for (int row = 2; row < bottomRow; ++row) {
    printAt(rt, row, 1, std::string(1, box::vertical));
    printAt(rt, row, Screen::cols, std::string(1, box::vertical));
  }
  // After the sides, so that the tees replace the vertical glyphs at both ends.
  for (int row : layout.separatorRows) printAt(rt, row, 1, box::line(box::teeLeft, innerWidth, box::teeRight));
  blankBar(rt, titleRow);
  for (int row : layout.barRows) blankBar(rt, row);
}

void writeTitle(Runtime& rt, int column, std::string_view text) {
  useColours(rt, titleColours);
  printAt(rt, titleRow, column, text);
}

}  // namespace rt::ui
