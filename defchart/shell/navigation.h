// Field navigation shared by the entry screens.
#pragma once

#include "defchart/state.h"

namespace defchart {

void nextField(Defchart& st);
void previousField(Defchart& st);
// After an edit ended with Enter or Esc: Esc returns true (leave the
// screen's editing loop), Enter runs nextField and returns false.
bool handleEnterOrEsc(Defchart& st);

}  // namespace defchart
