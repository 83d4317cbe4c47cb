// The option menu: the hub of the chart program.
#pragma once

#include "defchart/state.h"

namespace defchart {

// The menu loop; returns when the user leaves the program.
void runOptionMenu(Defchart& st);
// Draws the menu when no key is waiting, reads one key and acts on it.
// Returns true when the key was handled here (false for F1, F2 and Esc).
bool readMenuKey(Defchart& st, rt::Key& key);

}  // namespace defchart
