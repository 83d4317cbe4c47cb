// The configuration file EXPT.CNF of the experiment report program.
#pragma once

#include "doeview/state.h"

namespace doeview {

inline constexpr const char* configFileName = "EXPT.CNF";  // in the working directory
inline constexpr int configHandle = 1;

// Opens EXPT.CNF, reads reportTitle and displayType into st.config (in that
// order, so a failure part-way keeps what was read) and closes it. Failures
// go to the handler as every file operation's do.
void readReportConfig(Doeview& st);

// The graphics mode of the response plots for the display type and the
// cell size as they stand: "C" 2, "H" 3; any other display type follows the
// cell size, 8 by 8 giving mode 2 and anything else mode 3.
int chooseGraphicsMode(const std::string& displayType, int charWidth, int charHeight);

}  // namespace doeview
