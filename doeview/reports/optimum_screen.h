// The optimal combination screen, ten factors a page.
#pragma once

#include "doeview/state.h"

namespace doeview {

// Shows st.optimum until Esc.
void runOptimalCombination(Doeview& st);

}  // namespace doeview
