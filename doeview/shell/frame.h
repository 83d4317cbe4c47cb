// The frame every screen of the experiment report program is drawn in.
#pragma once

#include "doeview/state.h"

namespace doeview {

// Clears the screen and draws the frame, title, experiment ID and (for the
// menus, the table of averages and the optimal combination) the key legend.
void drawFrame(Doeview& st, int screenId);

}  // namespace doeview
