// The one line editor all typing goes through.
#pragma once

#include <string>
#include <string_view>

#include "defchart/state.h"
#include "runtime/ui/key_set.h"
#include "runtime/ui/text.h"

namespace defchart {

// The extended keys by name, for the sets of keys that end an edit:
//   st.edit.exitKeys = KeySet{scan::f1, scan::f4, scan::pgUp};
namespace scan = rt::scan;
using rt::ui::KeySet;

// Edits st.edit.text at (st.edit.row, st.edit.column); returns with the text
// upper-cased and st.edit.key set to the key that ended the edit.
void editField(Defchart& st);
// Whether a field text is empty or only blanks; a field text without its
// leading or trailing blanks.
using rt::ui::allBlank;
using rt::ui::withoutLeadingBlanks;
using rt::ui::withoutTrailingBlanks;
// The text followed by (width - length) fill characters.
std::string padField(const Defchart& st, std::string_view text, int width);

}  // namespace defchart
