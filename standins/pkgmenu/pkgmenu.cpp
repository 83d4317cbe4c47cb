#include "standins/pkgmenu/pkgmenu.h"

#include <string>

#include "runtime/cp437.h"
#include "runtime/screen.h"

namespace pkgmenu {
namespace {

constexpr int normalFg = 15, normalBg = 9;  // text
constexpr int frameFg = 10, frameBg = 0;    // frame and row 25
constexpr int titleFg = 15, titleBg = 0;    // title bar texts

void horizontal(rt::Runtime& rt, int row, int left, int right) {
  rt::locate(rt, row, 1);
  rt::print(rt, rt::chr(left) + std::string(78, static_cast<char>(205)) + rt::chr(right));
}

}  // namespace

void drawMenu(rt::Runtime& rt) {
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
  rt::print(rt, "QUALITY CONTROL PACKAGE                              MAIN MENU");

  rt::color(rt, normalFg, normalBg);
  rt::locate(rt, 6, 9);
  rt::print(rt, "Select a Program");
  rt::locate(rt, 7, 9);
  rt::print(rt, "----------------");
  int row = 9;
  for (const auto& e : entries) {
    rt::locate(rt, row, 9);
    rt::print(rt, std::string(e.key) + " " + e.title + "  (" + e.program + ")");
    row += 2;
  }
  rt::locate(rt, 23, 2);
  rt::print(rt, "<Esc>  Exit ");
  rt::locate(rt, 20, 2, false);
}

rt::ErrorAction programNotAvailable(rt::Runtime& rt, int, int) {
  rt::Screen saved = rt.screen;
  rt::color(rt, frameFg, frameBg);
  rt::locate(rt, 25, 1, false);
  rt::spaces(rt, 80);
  rt::locate(rt, 25, 2);
  rt::print(rt, "Program Not Available     <F10> Try Again     <Esc> Return to Menu");
  for (;;) {
    rt::Key k = rt::waitForKey(rt);
    if (k == rt::keys::f10 || k == rt::keys::esc) {
      rt.screen = saved;
      return k == rt::keys::f10 ? rt::ErrorAction::Retry : rt::ErrorAction::Resume;
    }
  }
}

void runMenu(rt::Runtime& rt) {
  rt::installErrorHandler(rt, programNotAvailable);
  for (;;) {
    drawMenu(rt);
    rt::Key k = rt::waitForKey(rt);
    if (k == rt::keys::esc) return;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
      if (k == rt::extendedKey(static_cast<char>(';' + i))) rt::startProgramFile(rt, entries[i].program);
    }
  }
}

}  // namespace pkgmenu
