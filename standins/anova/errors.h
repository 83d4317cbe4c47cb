// The one handler of the experiment program's run-time errors.
#pragma once

#include "runtime/errors.h"
#include "standins/anova/state.h"

namespace anova {

// Row 25 says what failed: F10 tries the step again (Retry), Esc gives it up
// (Resume, with stepGivenUp set). The screen is put back as it was.
rt::ErrorAction handleError(Anova& st, int errorNumber, int location);
// Installs handleError for the program's run.
void installHandler(Anova& st);

}  // namespace anova
