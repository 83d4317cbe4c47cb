// Where the 80 by 25 screen goes in a terminal of any size: centred in a
// larger one; on one of 24 rows with rows 24 and 25 sharing the last line;
// in a smaller one a notice instead.
#pragma once

#include "runtime/runtime.h"
#include "runtime/terminal/picture_detect.h"
#include "runtime/terminal/screen_writer.h"

namespace rt::terminal {

// Whether a terminal of this size can show the screen.
bool screenFits(int rows, int cols);

// Which of the screen's rows 24 and 25 a terminal of 24 rows shows on its
// last line: row 24 when it holds something other than blanks or a frame's
// line and row 25 is blank; otherwise row 25, the message line.
int sharedRowShown(const Shown* row24, const Shown* row25);

// The picture of the terminal for the screen model as it is now.
TerminalFrame composeFrame(const Runtime& rt, int rows, int cols);

// The picture of the terminal for a graphics screen shown as a picture:
// black cells, and the framebuffer as a picture over its area.
TerminalFrame composePictureFrame(const Runtime& rt, int rows, int cols, const PictureChoice& choice);

// The picture of a terminal too small for the screen.
TerminalFrame tooSmallFrame(int rows, int cols);

}  // namespace rt::terminal
