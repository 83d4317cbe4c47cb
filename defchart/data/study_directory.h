// The current study: loading and saving it (the study directory lives in
// the part file after the part's own records), whether it is on disk and
// how many samples it holds.
#pragma once

#include "defchart/data/record_files.h"
#include "defchart/state.h"

namespace defchart {

// Makes study n current from the part file opened by countStudies.
void loadStudy(Defchart& st, int n);
// Writes the directory entry (today's date) and the comments of the current
// study; a new study takes number studyCount + 1.
void saveStudy(Defchart& st);
// The current study has a directory entry in use, so its study file exists.
// A study made current from an "Empty" entry and not saved yet has none, and
// one deleted since it was loaded has none either.
bool studyOnDisk(Defchart& st);
// The samples of the current study into sampleCount. Opens the study file:
// call it only when studyOnDisk.
void countSamples(Defchart& st);

}  // namespace defchart
