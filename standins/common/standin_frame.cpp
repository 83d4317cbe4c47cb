#include "standins/common/standin_frame.h"

#include <string>

#include "runtime/cp437.h"
#include "runtime/screen.h"

namespace standins {
namespace {

void horizontal(rt::Runtime& rt, int row, int left, int right) {
  rt::locate(rt, row, 1);
  rt::print(rt, rt::chr(left) + std::string(78, static_cast<char>(205)) + rt::chr(right));
}

}  // namespace

void drawStandinFrame(rt::Runtime& rt, std::string_view title) {
  rt::color(rt, normalFg, normalBg);
  rt::cls(rt);
  rt::color(rt, frameFg, frameBg);
  rt::locate(rt, 25, 1);
  rt::spaces(rt, 80);
  horizontal(rt, 1, 201, 187);
  horizontal(rt, 3, 204, 185);
  horizontal(rt, 24, 200, 188);
  for (int row = 2; row <= 23; ++row) {
    if (row == 3) continue;
    rt::locate(rt, row, 1);
    rt::print(rt, rt::chr(186));
    rt::locate(rt, row, 80);
    rt::print(rt, rt::chr(186));
  }
  rt::locate(rt, 2, 2);
  rt::spaces(rt, 78);
  rt::color(rt, titleFg, titleBg);
  rt::locate(rt, 2, 9);
  rt::print(rt, title);
  rt::color(rt, normalFg, normalBg);
}

}  // namespace standins
