// The experiment as the experiment program hands it over in EXPT.BLK, and
// the hand-back when the user leaves.
#pragma once

#include "doeview/state.h"

namespace doeview {

inline constexpr const char* experimentProgram = "anova";

// Reads EXPT.BLK into st.blockBytes, decodes and checks it into st.block;
// st.blockProblem tells why it cannot be worked on (empty when it can).
void readHandedOverBlock(Doeview& st);

// Shows st.blockProblem and waits for a key, then hands back to the
// experiment program without writing EXPT.BLK.
void refuseBlock(Doeview& st);

// Clears the screen, writes "Please Wait - Loading Program", writes EXPT.BLK
// back with the three fields the program sets (when `writeBack`) and starts
// the experiment program.
void returnToExperimentProgram(Doeview& st, bool writeBack = true);

}  // namespace doeview
