// The printed response plots: banner and header, then a copy of the
// graphics screen without its right panel.
#pragma once

#include "doeview/state.h"

namespace doeview {

void printResponsePlots(Doeview& st);

}  // namespace doeview
