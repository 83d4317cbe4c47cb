// The experiment program's stand-in.
#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace anova {

// The whole run with the program's arguments (an experiment file or none).
void runAnova(rt::Runtime& rt, const std::vector<std::string>& args);

}  // namespace anova
