// The printed table of averages: every factor in one table.
#pragma once

#include "doeview/state.h"

namespace doeview {

void printTableOfAverages(Doeview& st);

}  // namespace doeview
