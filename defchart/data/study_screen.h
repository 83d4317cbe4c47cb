// The study detail screen and the study list.
#pragma once

#include "defchart/state.h"

namespace defchart {

// F7 of the option menu; returns to the menu.
void openStudyScreen(Defchart& st);
// F6 on the study screen: marks the entry deleted and removes its files.
void deleteStudy(Defchart& st);

}  // namespace defchart
