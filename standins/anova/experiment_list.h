// The list of experiment files in the working directory to choose from.
#pragma once

#include <string>
#include <vector>

#include "standins/anova/state.h"

namespace anova {

// The *.EXP files of the working directory (the extension matched without
// regard to case), sorted by name.
std::vector<std::string> experimentFileNames();

// The list screen: Up, Down, Home and End move the choice, Enter takes it.
// Returns the index of the chosen name (also kept in st.selected), or -1
// when the user leaves with Esc.
int chooseExperimentFile(Anova& st, const std::vector<std::string>& names);

}  // namespace anova
