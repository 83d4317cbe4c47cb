// Keys and the single-line field editor of the experiment report program.
#pragma once

#include "doeview/state.h"

namespace doeview {

// The next key, one character or 0 and a scan code; sleeps until one comes.
rt::Key waitKey(Doeview& st);

// Edits st.field (row, column, width, filter and text set by the caller)
// until Enter or Esc; the text comes back as shown, fill characters
// included, and st.field.lastKey holds the key that ended it.
void editField(Doeview& st);

}  // namespace doeview
