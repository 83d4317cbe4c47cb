#include "standins/anova/frame.h"

#include <string>

#include "runtime/cp437.h"
#include "runtime/screen.h"

namespace anova {
namespace {

void horizontal(rt::Runtime& rt, int row, int left, int right) {
  rt::locate(rt, row, 1);
  rt::print(rt, rt::chr(left) + std::string(78, static_cast<char>(205)) + rt::chr(right));
}

}  // namespace

void drawFrame(rt::Runtime& rt) {
  rt::color(rt, normalFg, normalBg);
  rt::cls(rt);
  rt::color(rt, frameFg, frameBg);
  rt::locate(rt, 25, 1, false);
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
  rt::print(rt, "QUALITY CONTROL PACKAGE                  DESIGN OF EXPERIMENTS");
  rt::color(rt, normalFg, normalBg);
}

int printWrapped(rt::Runtime& rt, int row, int column, int width, std::string_view text) {
  const auto w = static_cast<std::size_t>(width);
  while (!text.empty()) {
    std::size_t n = text.size();
    if (n > w) {
      n = text.rfind(' ', w);
      if (n == std::string_view::npos || n == 0) n = w;
    }
    rt::locate(rt, row++, column);
    rt::print(rt, text.substr(0, n));
    text.remove_prefix(n);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return row;
}

void showProblem(Anova& st, std::string_view problem) {
  rt::Runtime& rt = st.rt;
  drawFrame(rt);
  rt::locate(rt, 5, 9);
  rt::print(rt, "The experiment cannot be handed to the report program:");
  printWrapped(rt, 7, 9, 70, problem.substr(0, 70 * 13));
  rt::locate(rt, 23, 2);
  rt::print(rt, "Press any key to go back ");
  rt::locate(rt, 23, 27, false);
  rt::waitForKey(rt);
}

}  // namespace anova
