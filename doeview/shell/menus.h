// The two menus: the criteria screen and the report selection screen.
#pragma once

#include "doeview/state.h"

namespace doeview {

// The criteria screen until a valid criterion (1, 2, or 3 with at least four
// replications) is confirmed: sets st.criterion and returns true; false on
// Esc.
bool runCriteriaScreen(Doeview& st);

// The report selection screen until a report type 1 to 3 is confirmed: sets
// st.reportType and returns true; false on Esc.
bool runReportSelection(Doeview& st);

}  // namespace doeview
