// The part detail page and the category name pages.
#pragma once

#include "defchart/state.h"

namespace defchart {

// Entered from the option menu with the page set (1 or 2); returns on Esc.
void runPartScreens(Defchart& st);
// Sets unsavedChanges and draws the current page.
void drawPartPage(Defchart& st);

}  // namespace defchart
