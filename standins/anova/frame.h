// The frame of the experiment program's screens, and the screen that says
// why an experiment cannot be handed over.
#pragma once

#include <string_view>

#include "standins/anova/state.h"
#include "standins/common/standin_frame.h"

namespace anova {

// Clears the screen and draws the frame with the program's title bar; the
// colours are left at those of ordinary text.
void drawFrame(rt::Runtime& rt);
// Writes text from (row, column) in lines of at most `width` characters,
// broken at blanks; returns the row after the last line.
int printWrapped(rt::Runtime& rt, int row, int column, int width, std::string_view text);
// Shows the problem and waits for a key.
void showProblem(Anova& st, std::string_view problem);

}  // namespace anova
