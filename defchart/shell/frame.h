// The frame every text screen is drawn in, and the small screen helpers.
#pragma once

#include "defchart/state.h"

namespace defchart {

// Clears the screen and draws the frame, titles and legends of the screen
// code (10 or more: the option menu). A page of 10 or more draws the
// selection form.
void drawFrame(Defchart& st, int screenCode, int page, double existsFlag);
// The status word at row 2, column 65 (1 "ADD SAMPLES " .. 10 blanks).
void showModeWord(Defchart& st, int code);
// The part and study identification line.
void drawPartHeader(Defchart& st, int row);
// The field-navigation legend at rows 20 to 22, column 28.
void drawEditKeyLegend(Defchart& st);
// Hands the whole screen to the printer.
void printScreen(Defchart& st);

}  // namespace defchart
