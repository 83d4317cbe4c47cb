// The pooling screen: the user marks the ANOVA items whose sums of squares
// go into the error.
#pragma once

#include "doeview/state.h"

namespace doeview {

// Returns true when the pooling was applied (Enter), false when the user
// left without pooling (Esc); the error is then as it was.
bool runPooling(Doeview& st);

}  // namespace doeview
