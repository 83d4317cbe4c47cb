// The package's main selection program: a menu that starts the chart
// program or the experiment program by name.
#pragma once

#include "runtime/runtime.h"

namespace pkgmenu {

// The programs the menu offers, in the order of their function keys.
struct MenuEntry {
  const char* key;    // as shown, "<F1>"
  const char* title;  // as shown
  const char* program;
};
inline constexpr MenuEntry entries[] = {
    {"<F1>", "Attribute Charts/Pareto Analysis", "defchart"},
    {"<F2>", "Design of Experiments", "anova"},
};

// Clears the screen and draws the framed menu.
void drawMenu(rt::Runtime& rt);
// Row 25 when a program cannot be started: F10 tries again (Retry), Esc goes
// back to the menu (Resume).
rt::ErrorAction programNotAvailable(rt::Runtime& rt, int errorNumber, int location);
// The menu loop: installs the error handler, starts the chosen program (which
// takes the place of this one) and returns when the user leaves with Esc.
void runMenu(rt::Runtime& rt);

}  // namespace pkgmenu
