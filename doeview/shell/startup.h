// Start-up of the experiment report program and its main loop.
#pragma once

#include "doeview/state.h"

namespace doeview {

// The whole run: configuration, the handed-over block, the menus, and the
// return to the experiment program.
void startProgram(Doeview& st);

}  // namespace doeview
