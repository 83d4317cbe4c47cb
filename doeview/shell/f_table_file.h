// Reading the critical values of the F distribution from F-TABLE.
#pragma once

#include <string>

#include "doeview/state.h"

namespace doeview {

inline constexpr int fTableHandle = 3;

// Where F-TABLE is found: the working directory first, then the program's
// directory (rt.programDirectory); empty when in neither.
std::string findFTable(const rt::Runtime& rt);

// Reads the 80 records of F-TABLE into st.fTable. A missing file leaves
// every record absent, a short one the records it does not hold whole; then
// st.fTable.problem names the file and what cannot be shown.
void loadFTable(Doeview& st);
// The same from the file `name` (as findFTable gives it, or one named
// otherwise); a failure to open or read it goes to the handler.
void loadFTableFrom(Doeview& st, const std::string& name);

}  // namespace doeview
