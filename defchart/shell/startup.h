// Start-up, the main loop and the hand-over to the main selection program.
#pragma once

#include <string>

#include "defchart/state.h"

namespace defchart {

// The configuration file, in the current directory.
inline constexpr const char* configFileName = "SP.DAT";
// Reads the four values of SP.DAT into st.config.
void readConfig(Defchart& st);
// The separator put between the data path and a file name: none when the
// path ends in "\\" already.
std::string pathSeparatorFor(const std::string& dataPath);

// Runs the start-up sequence, then the main loop; a restart runs both again.
// Ends only by the hand-over to PKGMENU or by EndProgram.
void startProgram(Defchart& st);
// The start-up sequence alone (steps 1 to 9).
void startUp(Defchart& st);

}  // namespace defchart
