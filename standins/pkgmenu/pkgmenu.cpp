/*
 * Draws the menu from the entries table and waits for a key. A function key listed there starts
 * its program, Esc ends the loop, and other keys only have the menu drawn again. When a program
 * cannot be started, the error handler, installed before the loop, shows a notice and lets the
 * user retry or resume.
 */
#include "standins/pkgmenu/pkgmenu.h"

#include <string>

#include "runtime/cp437.h"
#include "runtime/screen.h"
#include "runtime/ui/message_line.h"
#include "runtime/ui/palette.h"
#include "standins/common/standin_frame.h"

namespace pkgmenu {

void drawMenu(rt::Runtime& rt) {
  standins::drawStandinFrame(rt, "QUALITY CONTROL PACKAGE                              MAIN MENU");

  rt::ui::useColours(rt, rt::ui::textColours);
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
  // The notice changes the screen, so a copy is taken first and put back before either action is
  // returned.
  rt::Screen saved = rt.screen;
  rt::ui::useColours(rt, rt::ui::frameColours);
  rt::ui::showNotice(rt, "Program Not Available     <F10> Try Again     <Esc> Return to Menu");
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
      // The position in the table gives the key: i = 1 is F2, which starts anova.
      if (k == rt::extendedKey(static_cast<char>(rt::scan::f1 + i))) rt::startProgramFile(rt, entries[i].program);
    }
  }
}

}  // namespace pkgmenu
