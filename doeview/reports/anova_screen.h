// The ANOVA results, page by page, leading to pooling, the optimal
// combination and the printed ANOVA table.
#pragma once

#include "doeview/state.h"

namespace doeview {

void runAnovaResults(Doeview& st);

}  // namespace doeview
