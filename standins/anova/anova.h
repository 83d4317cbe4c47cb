// The experiment program's stand-in: reads an experiment file, hands it to
// the report program in EXPT.BLK and takes it back.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "standins/anova/state.h"

namespace anova {

// The whole run with the program's arguments. With an experiment file: it
// is read, checked and handed to the report program; when it cannot be, the
// user is told why and goes on to the list of experiment files. Without: the
// handed-back screen when EXPT.BLK is there, else the list. Leaving hands
// over to PKGMENU when it can be found, else ends.
void runAnova(rt::Runtime& rt, const std::vector<std::string>& args);

// Reads and checks the experiment file, writes EXPT.BLK and starts the
// report program. Returns only when that could not be done (the user has
// seen why).
void reportOn(Anova& st, const std::string& fileName);

}  // namespace anova
