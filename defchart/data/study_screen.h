// The study detail screen and the study directory.
#pragma once

#include "defchart/state.h"

namespace defchart {

// F7 of the option menu; returns to the menu.
void openStudyScreen(Defchart& st);
void loadStudy(Defchart& st, int n);
void saveStudy(Defchart& st);
void deleteStudy(Defchart& st);
void clearStudy(Defchart& st);

}  // namespace defchart
