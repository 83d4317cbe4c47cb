// The main loop: criteria, calculation, report selection and the reports.
#pragma once

#include "doeview/state.h"

namespace doeview {

// Runs the menus until Esc on the criteria screen.
void runMainLoop(Doeview& st);

// The recalculation rule for the criterion just confirmed: nothing when both
// recalculation flags are zero; otherwise the F table is read and the
// results are calculated. Returns false when the calculation could not be
// carried out (its cause has been shown), true otherwise.
bool recalculate(Doeview& st);

}  // namespace doeview
