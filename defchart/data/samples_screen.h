// Samples entry and editing.
#pragma once

#include "defchart/state.h"

namespace defchart {

// From the study screen (F7): the samples of currentStudy.
void openSamplesScreen(Defchart& st);
// From the option menu (F3): the latest study of the part in memory.
void openSamplesFromMenu(Defchart& st);
// Makes the latest study not deleted current; false when there is none.
bool findLatestStudy(Defchart& st);
void startAddPage(Defchart& st);
void loadSamplePage(Defchart& st);
void drawSamplePage(Defchart& st);
// Saves the page; explicit is F5. Returns false when the page was invalid or,
// on an add page, a line without a size comes before something typed (that
// line is named on row 25 and the cursor put on its size; nothing is stored).
bool saveSamplePage(Defchart& st, bool explicitSave);

}  // namespace defchart
