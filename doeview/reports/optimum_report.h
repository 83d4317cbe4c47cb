// The printed optimal combination.
#pragma once

#include "doeview/state.h"

namespace doeview {

void printOptimalCombination(Doeview& st);

}  // namespace doeview
