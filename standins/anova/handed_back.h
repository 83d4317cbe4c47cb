// The screen shown when the report program has handed the experiment back.
#pragma once

#include <string>

#include "standins/anova/state.h"

namespace anova {

// What EXPT.BLK holds, as far as it can be read.
struct BlockSummary {
  bool decoded = false;
  std::string experimentId;
  std::string factors;  // the counts as numbers in text
  std::string trials;
  std::string problem;  // why it cannot be decoded, or what the report program would refuse
};

// Reads and decodes EXPT.BLK of the working directory.
BlockSummary summarizeBlock(Anova& st);

enum class HandedBackChoice { startReport, chooseAnother, leave };

// Shows the summary and waits for F1 (start the report program again), F2
// (choose another experiment) or Esc (leave).
HandedBackChoice handedBackScreen(Anova& st, const BlockSummary& summary);

}  // namespace anova
