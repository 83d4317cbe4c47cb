// The table of averages on screen.
#pragma once

#include "doeview/state.h"

namespace doeview {

void runTableOfAverages(Doeview& st);

}  // namespace doeview
