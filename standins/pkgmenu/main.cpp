/*
 * Runs the menu on a fresh runtime and returns the terminal's result as the exit status.
 */
#include "runtime/terminal/terminal.h"
#include "standins/pkgmenu/pkgmenu.h"

int main() {
  rt::Runtime rt;
  return rt::terminal::runProgram(rt, [&] { pkgmenu::runMenu(rt); });
}
