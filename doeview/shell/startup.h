// Start-up of the experiment report program and its main loop.
#pragma once

#include "doeview/state.h"

namespace doeview {

// The whole run: the handed-over block, configuration, the menus, and the
// return to the experiment program. A block the program cannot work on is
// shown and handed back unchanged.
void startProgram(Doeview& st);

// Installs the error handler, reads the handed-over block and runs the
// start-up steps: EXPT.CNF, colours, function keys, cell size and graphics
// mode, reportVisited.
void startUp(Doeview& st);

}  // namespace doeview
