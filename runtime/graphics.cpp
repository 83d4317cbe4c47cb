#include "runtime/graphics.h"

#include <algorithm>

#include "runtime/errors.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace rt {

void screenMode(Runtime& rt, int mode) {
  Graphics& g = rt.graphics;
  int width = 0, height = 0, cw = 0, ch = 0;
  switch (mode) {
    case 0: break;
    case 2: width = 640; height = 200; cw = 8; ch = 8; break;
    case 3: width = 720; height = 348; cw = 9; ch = 14; break;
    default: raiseError(rt, err::illegalFunctionCall); return;
  }
  g = Graphics{};
  g.mode = mode;
  g.width = width;
  g.height = height;
  g.cellWidth = cw;
  g.cellHeight = ch;
  g.pixels.assign(static_cast<std::size_t>(width * height), 0);
  g.penX = width / 2;
  g.penY = height / 2;
  cls(rt);
  if (mode != 0) rt.screen.cursorVisible = false;
}

void drawTextCell(Runtime&, int, int) {}

}  // namespace rt
