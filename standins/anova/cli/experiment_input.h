// An experiment file read, checked and built into the block the report
// program is handed, exactly as `anova FILE` does before it hands over.
#pragma once

#include <string>

#include "doeview/block/experiment_block.h"
#include "standins/anova/cli/session.h"
#include "standins/anova/experiment_file.h"

namespace anova::cli {

struct ExperimentInput {
  ExperimentFile experiment;
  doeview::ExperimentBlock block;
};

// Reads `fileName` (a DOS-style name, as the program's list takes it),
// parses and checks it and builds its block; what the parser or the report
// program would refuse, and a file that cannot be read, is a Failure naming
// the file and, where there is one, the line.
ExperimentInput readExperimentInput(Session& s, const std::string& fileName);

// "orthogonal array", "full factorial" or "idle column" for a design type.
std::string designName(int designType);

}  // namespace anova::cli
