// The reports menu (F8 of the option menu) and the sample range screen.
#pragma once

#include "defchart/state.h"

namespace defchart {

// From the option menu: checks there is something to chart, then runs the
// menu until Esc.
void runChartMenu(Defchart& st);
// The default range: the last 25 sample records.
void setDefaultRange(Defchart& st);
void runSampleRangeScreen(Defchart& st);

}  // namespace defchart
