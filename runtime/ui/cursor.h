// The cursor of the field editors: a block over the whole character cell.
#pragma once

#include "runtime/screen.h"

namespace rt::ui {

inline constexpr int blockCursorStart = 0;  // scan lines of the block cursor
inline constexpr int blockCursorEnd = 13;

// Shows the cursor as a block at (row, column); `unchanged` keeps either.
inline void showBlockCursor(Runtime& rt, int row, int column) {
  locate(rt, row, column, true, blockCursorStart, blockCursorEnd);
}

}  // namespace rt::ui
