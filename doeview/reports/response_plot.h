// The response plots on the graphics screen.
#pragma once

#include "doeview/state.h"

namespace doeview {

void runResponsePlots(Doeview& st);

}  // namespace doeview
