// What the reports menu and the two chart selection screens share.
#pragma once

#include <cstddef>
#include <string>

#include "defchart/state.h"

namespace defchart {

// Entry n (1 to 10, chartEntry) of the chart request.
inline std::string& requestEntry(Defchart& st, std::size_t n) { return st.chartRequest.entry[n]; }
// The part in memory has categories in use.
bool partHasCategories(const Defchart& st);
// Back from a chart routine: text mode, the selection screen's frame, the
// date and the part header.
void returnFromChart(Defchart& st);

}  // namespace defchart
