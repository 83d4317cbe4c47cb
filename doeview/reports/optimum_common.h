// What the optimal combination screen and its printed report show for each
// factor and for the confidence bounds.
#pragma once

#include <string>

#include "doeview/state.h"

namespace doeview {

// The level digit of factor f, or "-" when it is not critical or pooled.
std::string optimumLevelText(const Doeview& st, int f);
// "NOT CRITICAL", "POOLED" or the setup text of the chosen level.
std::string optimumSetupText(const Doeview& st, int f);
// The lower and upper bound, each through its value template, joined by
// " TO "; dashes in place of the numbers when the critical values could not
// be read.
std::string optimumBounds(const Doeview& st, float lower, float upper);

}  // namespace doeview
