// The check of the part in memory before it is saved or charted.
#pragma once

#include "defchart/state.h"

namespace defchart {

// Whether the part in memory may be saved or charted: a part number, and
// 0, 20, 40 or 80 categories reserved with no more of them named.
bool validatePart(const Defchart& st);
// The message of an invalid part, shown until F10.
void showInvalidPart(Defchart& st);

}  // namespace defchart
