// The current study: loading and saving it (the study directory lives in
// the part file after the part's own records).
#pragma once

#include "defchart/data/record_files.h"
#include "defchart/state.h"

namespace defchart {

// Makes study n current from the part file opened by countStudies.
void loadStudy(Defchart& st, int n);
// Writes the directory entry (today's date) and the comments of the current
// study; a new study takes number studyCount + 1.
void saveStudy(Defchart& st);

}  // namespace defchart
