/*
 * Keeps a picture as a list of clipped drawing steps plus the last character written to each text
 * cell. Lines, boxes and pixels are appended to ops in drawing order, while a cell notes how many
 * ops came before it, so the two lists can be interleaved again. cellIndex finds a cell by row and
 * column and has to change together with cells.
 */
#include "runtime/graphics_recording.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {

// Row and column count from 1 and must be in range: row 2, column 1 gives slot Screen::cols.
std::size_t cellSlot(int row, int col) { return static_cast<std::size_t>((row - 1) * Screen::cols + (col - 1)); }

// Entries are the position in cells plus one, so that 0 can mean no cell.
void rebuildIndex(DisplayList& list) {
  list.cellIndex.fill(0);
  for (std::size_t i = 0; i < list.cells.size(); ++i)
    list.cellIndex[cellSlot(list.cells[i].row, list.cells[i].col)] = static_cast<int>(i + 1);
}

}  // namespace

// The pointer goes into a vector, so a later recording step can invalidate it.
const TextCell* DisplayList::cell(int row, int col) const {
  if (row < 1 || row > Screen::rows || col < 1 || col > Screen::cols) return nullptr;
  const int at = cellIndex[cellSlot(row, col)];
  return at == 0 ? nullptr : &cells[static_cast<std::size_t>(at - 1)];
}

void recordMode(DisplayList& list, int mode, int width, int height, int cellWidth, int cellHeight) {
  list.mode = mode;
  list.width = width;
  list.height = height;
  list.cellWidth = cellWidth;
  list.cellHeight = cellHeight;
  recordClear(list);
}

void recordClear(DisplayList& list) {
  list.ops.clear();
  list.cells.clear();
  list.cellIndex.fill(0);
}

void recordLine(DisplayList& list, const PixelRect& clip, int x1, int y1, int x2, int y2, int colour,
                std::uint16_t style) {
  LineRun run;
  // A line with nothing left to draw adds no op; otherwise the ends of the drawn run are stored,
  // not those asked for.
  if (!drawnRun(clip, x1, y1, x2, y2, style, run)) return;
  list.ops.push_back({DrawKind::Line, run.x1, run.y1, run.x2, run.y2, colour, styleFrom(style, run.first)});
}

void recordBox(DisplayList& list, const PixelRect& clip, int x1, int y1, int x2, int y2, int colour,
               std::uint16_t style) {
  if (style == 0) return;
  // Two opposite corners inside a rectangle put the whole box inside it.
  if (clip.contains(x1, y1) && clip.contains(x2, y2)) {
    list.ops.push_back({DrawKind::Box, x1, y1, x2, y2, colour, style});
    return;
  }
  // Cut by the clip, a box is what is left of its sides.
  recordLine(list, clip, x1, y1, x2, y1, colour, style);
  recordLine(list, clip, x2, y1, x2, y2, colour, style);
  recordLine(list, clip, x2, y2, x1, y2, colour, style);
  recordLine(list, clip, x1, y2, x1, y1, colour, style);
}

void recordFilledBox(DisplayList& list, const PixelRect& clip, int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2), clip.x1), right = std::min(std::max(x1, x2), clip.x2);
  const int top = std::max(std::min(y1, y2), clip.y1), bottom = std::min(std::max(y1, y2), clip.y2);
  // The corners are already sorted, so crossed limits mean the box misses the clip.
  if (left > right || top > bottom) return;
  list.ops.push_back({DrawKind::FilledBox, left, top, right, bottom, colour, 0xFFFF});
}

void recordPixel(DisplayList& list, const PixelRect& clip, int x, int y, int colour) {
  if (!clip.contains(x, y)) return;
  list.ops.push_back({DrawKind::Pixel, x, y, x, y, colour, 0xFFFF});
}

void recordTextCell(DisplayList& list, int row, int col, std::uint8_t ch) {
  if (row < 1 || row > Screen::rows || col < 1 || col > Screen::cols) return;
  const TextCell written{row, col, ch, list.ops.size()};
  int& at = list.cellIndex[cellSlot(row, col)];
  if (at != 0) {
    // Rewriting a cell keeps its position but renews its op count, so cells is not ordered by
    // after.
    list.cells[static_cast<std::size_t>(at - 1)] = written;
    return;
  }
  list.cells.push_back(written);
  at = static_cast<int>(list.cells.size());
}

// Replays the ops moved up by `pixels`, clipped to the screen, and moves the cells up one row.
void recordScroll(DisplayList& list, int pixels) {
  const PixelRect screen{0, 0, list.width - 1, list.height - 1};
  std::vector<DrawOp> old;
  std::swap(old, list.ops);
  // How many of the new ops come from the old ops before each one.
  std::vector<std::size_t> before(old.size() + 1);
  for (std::size_t i = 0; i < old.size(); ++i) {
    before[i] = list.ops.size();
    const DrawOp& op = old[i];
    const int y1 = op.y1 - pixels, y2 = op.y2 - pixels;
    switch (op.kind) {
      case DrawKind::Line: recordLine(list, screen, op.x1, y1, op.x2, y2, op.colour, op.style); break;
      case DrawKind::Box: recordBox(list, screen, op.x1, y1, op.x2, y2, op.colour, op.style); break;
      case DrawKind::FilledBox: recordFilledBox(list, screen, op.x1, y1, op.x2, y2, op.colour); break;
      case DrawKind::Pixel: recordPixel(list, screen, op.x1, y1, op.colour); break;
    }
  }
  before[old.size()] = list.ops.size();
  std::erase_if(list.cells, [](const TextCell& c) { return c.row == 1; });
  for (TextCell& c : list.cells) {
    --c.row;
    c.after = before[c.after];
  }
  // Erasing and renumbering changed both positions and rows.
  rebuildIndex(list);
}

}  // namespace rt
