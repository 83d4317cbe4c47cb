// The printed ANOVA table: every item on one page, with the significance
// labels in per cent.
#pragma once

#include "doeview/state.h"

namespace doeview {

void printAnovaTable(Doeview& st);

}  // namespace doeview
