// The experiment file of a command: read, parsed, checked and built.
#include "standins/anova/cli/experiment_input.h"

#include "runtime/files.h"
#include "standins/anova/block_builder.h"

namespace anova::cli {

ExperimentInput readExperimentInput(Session& s, const std::string& fileName) {
  s.file = fileName;
  const std::string text = rt::readWholeFile(s.rt, fileName);
  ExperimentProblem problem;
  auto experiment = readExperimentFile(text, problem);
  if (!experiment) throw Failure{fileName, problem.line, problem.what};
  ExperimentInput input{*experiment, buildBlock(*experiment)};
  // What the report program would refuse of the block it is handed.
  const std::string refused = doeview::checkBlock(input.block);
  if (!refused.empty()) throw Failure{fileName, 0, refused};
  return input;
}

std::string designName(int designType) {
  switch (designType) {
    case 2: return "full factorial";
    case 4: return "idle column";
    default: return "orthogonal array";
  }
}

}  // namespace anova::cli
